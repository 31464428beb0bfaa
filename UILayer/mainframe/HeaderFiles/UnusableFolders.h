// The folders the program keeps its files in that could not be made at
// start-up, and the one message that tells the user which, why, and what is
// therefore not kept.
#pragma once

#include "FolderCreation.h"

#include <wx/string.h>

#include <vector>

// The catalogue message shown for them.
constexpr int MESSAGE_FOLDER_CANNOT_BE_CREATED = 97;

enum class EKeptFolder
{
    // The settings file's folder.
    Settings,
    // The data folder with its task-file folder.
    Data
};

struct SUnusableFolder
{
    EKeptFolder Kind = EKeptFolder::Data;
    SFolderFailure Failure;
};

// What is not kept while the folder cannot be made.
wxString NotKeptInFolder(EKeptFolder kind);
// The text that follows the message's explanation: for each folder its
// path, why it cannot be made and what is not kept.
wxString DescribeUnusableFolders(const std::vector<SUnusableFolder>& folders);
// Whether the list holds a folder of the kind.
bool HasUnusableFolder(const std::vector<SUnusableFolder>& folders, EKeptFolder kind);
