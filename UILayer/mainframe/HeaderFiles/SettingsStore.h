// The per-user configuration store: a text file in the XDG configuration
// folder ($XDG_CONFIG_HOME, else ~/.config) below "Halvik", keys below
// "/MEVA/".
#pragma once

#include "FolderCreation.h"

#include <wx/string.h>

#include <cstddef>
#include <memory>

class wxFileConfig;

// Largest settings file read, and most groups and entries it may hold; the
// program's own stays far below both.
constexpr std::size_t SettingsMaxFileSize = 256 * 1024;
constexpr std::size_t SettingsMaxLines = 2000;
// Appended to the name of a settings file that cannot be read when it is
// set aside for the defaults.
constexpr char SettingsSetAsideSuffix[] = ".unreadable";

// Full path of the store's file.
wxString GetSettingsFilePath();
// A store on that file (its folder is made when missing). The writes are
// completed when the store is deleted. A file that is too large, not a
// regular file or no settings text is renamed with SettingsSetAsideSuffix
// (and logged), and the store starts from the defaults. When the folder
// cannot be made, the failure is told (if asked for) and the store works in
// memory only; its writes are then lost.
std::unique_ptr<wxFileConfig> CreateSettingsStore(SFolderFailure* folderFailure = nullptr);
