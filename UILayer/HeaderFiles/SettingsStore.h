// The per-user configuration store: a text file in the XDG configuration
// folder ($XDG_CONFIG_HOME, else ~/.config) below "Halvik", keys below
// "/MEVA/".
#pragma once

#include <wx/string.h>

#include <memory>

class wxFileConfig;

// Full path of the store's file.
wxString GetSettingsFilePath();
// A store on that file (its folder is made when missing). The writes are
// completed when the store is deleted.
std::unique_ptr<wxFileConfig> CreateSettingsStore();
