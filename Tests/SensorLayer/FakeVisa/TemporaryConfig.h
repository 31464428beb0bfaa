// A configuration store in a temporary file, installed as the toolkit's
// current configuration object for the lifetime of the scope, so that tests
// never read or write the user's own.
#pragma once

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include <memory>

namespace HvTest
{
class CTemporaryConfig
{
public:
    CTemporaryConfig()
        : m_path(wxFileName::CreateTempFileName(wxT("hvmeva-config"))),
          m_config(new wxFileConfig(wxEmptyString, wxEmptyString, m_path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE))
    {
        m_previous = wxConfigBase::Set(m_config);
    }
    ~CTemporaryConfig()
    {
        wxConfigBase::Set(m_previous);
        delete m_config;
        wxRemoveFile(m_path);
    }
    CTemporaryConfig(const CTemporaryConfig&) = delete;
    CTemporaryConfig& operator=(const CTemporaryConfig&) = delete;

    wxConfigBase& Config() { return *m_config; }
    // The store as a fresh reader of the file sees it: what was flushed.
    std::unique_ptr<wxFileConfig> Reopen() const
    {
        return std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, m_path, wxEmptyString,
                                              wxCONFIG_USE_LOCAL_FILE);
    }

private:
    wxString m_path;
    wxFileConfig* m_config;
    wxConfigBase* m_previous = nullptr;
};

// No configuration store at all, for the scope.
class CNoConfig
{
public:
    CNoConfig() : m_previous(wxConfigBase::Set(nullptr)) {}
    ~CNoConfig() { wxConfigBase::Set(m_previous); }
    CNoConfig(const CNoConfig&) = delete;
    CNoConfig& operator=(const CNoConfig&) = delete;

private:
    wxConfigBase* m_previous;
};
} // namespace HvTest
