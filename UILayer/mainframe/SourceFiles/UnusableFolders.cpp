/*
 * Words the part of a message that lists unusable folders, why each failed and what is therefore
 * not kept, and tells whether a list holds a folder of a given kind. An empty list gives an empty
 * text.
 */
#include "UnusableFolders.h"

#include <algorithm>

wxString NotKeptInFolder(EKeptFolder kind)
{
    switch (kind)
    {
    case EKeptFolder::Settings:
        return wxS("the settings (window position and size, start-up choice, recent task files)");
    case EKeptFolder::Data:
    // Unlisted kinds share the data wording, so every value yields a text.
    default:
        return wxS("task files, the set-up kept for the next start, recordings, snapshots and marker lists");
    }
}

wxString DescribeUnusableFolders(const std::vector<SUnusableFolder>& folders)
{
    wxString text;
    for (size_t i = 0; i < folders.size(); ++i)
    {
        const SUnusableFolder& folder = folders[i];
        wxString path = folder.Failure.Folder;
        // The length test spares the root: "/data//" becomes "/data", but "/" stays.
        while (path.length() > 1 && path.EndsWith(wxS("/")))
            path.RemoveLast();
        text << wxS("\n\nFolder: ") << path << wxS("\nWhy: ") << DescribeFolderFailure(folder.Failure)
             << wxS(".\nNot kept: ") << NotKeptInFolder(folder.Kind);
        // The message itself ends the last one with a full stop.
        if (i + 1 < folders.size())
            text << wxS(".");
    }
    return text;
}

bool HasUnusableFolder(const std::vector<SUnusableFolder>& folders, EKeptFolder kind)
{
    return std::any_of(folders.begin(), folders.end(),
                       [kind](const SUnusableFolder& folder) { return folder.Kind == kind; });
}
