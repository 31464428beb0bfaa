// One input of the messages file fuzzer: the messages file lies in the
// program's folder, where anybody with write access may change it. Loading
// any content must end without a fault (a file that does not load leaves the
// catalogue empty), and every look-up afterwards must give a name and an
// explanation. Shared by the libFuzzer target and the corpus replay test; no
// display is needed.
#pragma once

#include "FuzzScratchFile.h"
#include "MessageBoxes.h"
#include "MessageCatalogue.h"

#include <wx/file.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace MessagesFileFuzz
{
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Answers the box a file that does not load brings up.
class CQuietBoxes : public IMessageBoxPresenter
{
public:
    int boxes = 0;
    int Present(const wxString&, const wxString&, long, wxWindow*) override
    {
        ++boxes;
        return wxID_OK;
    }
};

// The file the catalogue reads the input from, one per process.
inline const wxString& InputFileName()
{
    static const wxString name = CreateFuzzScratchFile("messages");
    return name;
}

inline void RunMessagesFileInput(const uint8_t* data, size_t size)
{
    const wxString& name = InputFileName();
    {
        wxFile file(name, wxFile::write);
        Require(file.IsOpened() && file.Write(data, size) == size);
    }
    CQuietBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    const bool loaded = LoadMessagesFile(name);
    SetMessageBoxPresenter(nullptr);
    Require(boxes.boxes == (loaded ? 0 : 1));

    const int codes[] = {0, 1, 58, 84, 12002, -1, 2147483647};
    for (int kind = -1; kind <= 3; ++kind)
    {
        for (int code : codes)
        {
            wxString messageName;
            wxString explanation;
            LookupMessageText(kind, code, messageName, explanation);
            Require(!messageName.empty());
            Require(!explanation.empty());
        }
    }
}
} // namespace MessagesFileFuzz
