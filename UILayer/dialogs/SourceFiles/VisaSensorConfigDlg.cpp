#include "VisaSensorConfigDlg.h"

#include "HelpTopic.h"
#include "MessageBoxes.h"
#include "TextEntryBox.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"
#include "VisaSensors_wdr.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <vector>

namespace
{
const wxString RESOURCE_SEPARATOR(wxUniChar(1));

// A number in C notation (0x hexadecimal, leading 0 octal, else decimal, an
// optional sign) that fills the whole piece.
bool ConvertNumber(const wxString& piece, long& value)
{
    return piece.ToLong(&value, 0);
}

wxString Trimmed(wxString text)
{
    text.Trim(true);
    text.Trim(false);
    return text;
}
} // namespace

CVisaSensorConfigDlg::CVisaSensorConfigDlg(wxWindow* parent, const wxString& title)
    : CProgramDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    VisaSensorDlgFunc(this, true, true);
    m_list = static_cast<wxDataViewListCtrl*>(FindWindow(ID_VISA_LIST));
    m_list->AppendToggleColumn(wxT("Use"), wxDATAVIEW_CELL_ACTIVATABLE, 40, wxALIGN_LEFT,
                               wxDATAVIEW_COL_RESIZABLE);
    m_list->AppendTextColumn(wxT("Name"), wxDATAVIEW_CELL_ACTIVATABLE, 280, wxALIGN_LEFT,
                             wxDATAVIEW_COL_RESIZABLE);
    FillList();
    // The keyboard starts on OK, the default button: Return ends the dialog
    // as in any other, rather than pressing the first button of the row.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
}

void CVisaSensorConfigDlg::AppendRow(bool inUse, const wxString& resource)
{
    wxVector<wxVariant> values;
    values.push_back(wxVariant(inUse));
    values.push_back(wxVariant(resource));
    m_list->AppendItem(values);
}

wxString CVisaSensorConfigDlg::GetRowResource(unsigned int row) const
{
    return m_list->GetTextValue(row, 1);
}

void CVisaSensorConfigDlg::FillList()
{
    m_list->DeleteAllItems();
    std::vector<bool> enabled;
    wxArrayString resources;
    ReadVisaResources(enabled, resources);
    for (size_t i = 0; i < resources.size(); ++i)
        AppendRow(enabled[i], resources[i]);
}

bool CVisaSensorConfigDlg::ParseResource(const wxString& text, SVisaResourceParts& parts)
{
    parts = SVisaResourceParts();
    wxString normalized = text.Upper();
    normalized.Replace(wxT("::"), RESOURCE_SEPARATOR);
    if (normalized.Find(wxT(':')) != wxNOT_FOUND)
        return false;

    std::vector<wxString> pieces;
    wxStringTokenizer tokenizer(normalized, RESOURCE_SEPARATOR, wxTOKEN_RET_EMPTY);
    while (tokenizer.HasMoreTokens())
        pieces.push_back(tokenizer.GetNextToken());

    if (pieces.size() < 2)
        return false;
    parts.Interface = pieces[0];
    if (!parts.Interface.StartsWith(wxT("USB")) && !parts.Interface.StartsWith(wxT("TCPIP")))
        return false;
    if (parts.Interface.StartsWith(wxT("TCP")))
    {
        parts.Host = NormalizeHost(pieces[1]);
        return true;
    }
    if (pieces.size() < 4)
        return false;
    if (!ConvertNumber(pieces[1], parts.VendorId) || !ConvertNumber(pieces[2], parts.ProductId))
        return false;
    parts.SerialNumber = pieces[3];
    return !parts.SerialNumber.empty();
}

wxString CVisaSensorConfigDlg::NormalizeHost(const wxString& host)
{
    if (host.Freq(wxT('.')) != 3)
        return host;
    wxString normalized;
    wxStringTokenizer tokenizer(host, wxT("."), wxTOKEN_RET_EMPTY_ALL);
    for (int index = 0; index < 4; ++index)
    {
        long value = 0;
        if (!tokenizer.HasMoreTokens() || !ConvertNumber(tokenizer.GetNextToken(), value) || value > 255)
            return host;
        if (index > 0)
            normalized += wxT(".");
        normalized += wxString::Format(wxT("%ld"), value);
    }
    return normalized;
}

int CVisaSensorConfigDlg::CompareResources(const wxString& first, const wxString& second)
{
    SVisaResourceParts a;
    SVisaResourceParts b;
    if (!ParseResource(first, a) || !ParseResource(second, b))
        return VISA_RESOURCE_INVALID;
    if (!a.Interface.Contains(b.Interface) && !b.Interface.Contains(a.Interface))
        return VISA_RESOURCE_OK;
    if (a.Interface.Contains(wxT("TCP")))
        return a.Host == b.Host ? VISA_RESOURCE_HOST_DEFINED : VISA_RESOURCE_OK;
    if (a.Interface.Contains(wxT("USB")))
    {
        if (a.VendorId == 0 || b.VendorId == 0)
            return VISA_RESOURCE_NO_VENDOR_ID;
        if (a.VendorId != b.VendorId)
            return VISA_RESOURCE_OK;
        if (a.ProductId == 0 || b.ProductId == 0)
            return VISA_RESOURCE_NO_PRODUCT_ID;
        if (a.ProductId < 226 || b.ProductId < 226)
            return VISA_RESOURCE_PRODUCT_ID_WRONG;
        if (a.ProductId == b.ProductId && a.SerialNumber == b.SerialNumber)
            return VISA_RESOURCE_EXISTS;
        return VISA_RESOURCE_OK;
    }
    return VISA_RESOURCE_WRONG_INTERFACE;
}

wxString CVisaSensorConfigDlg::GetResourceErrorText(int result)
{
    switch (result)
    {
    case VISA_RESOURCE_INVALID:
        return wxT("Resource is invalid");
    case VISA_RESOURCE_WRONG_INTERFACE:
        return wxT("Resource has wrong interface (only USB and TCPIP allowed)");
    case VISA_RESOURCE_HOST_DEFINED:
        return wxT("This host is already defined");
    case VISA_RESOURCE_NO_VENDOR_ID:
        return wxT("No Vendor ID given");
    case VISA_RESOURCE_NO_PRODUCT_ID:
        return wxT("No Product ID given");
    case VISA_RESOURCE_EXISTS:
        return wxT("Resource already exists");
    case VISA_RESOURCE_PRODUCT_ID_WRONG:
        return wxT("Product ID wrong (maybe from KYL-Qxx sensor)");
    default:
        return wxT("Unknown error");
    }
}

void CVisaSensorConfigDlg::ShowResourceError(int result, const wxString& resource)
{
    if (result == VISA_RESOURCE_OK)
        return;
    wxString message;
    if (!resource.empty())
        message = resource + wxT("\n\n");
    message += GetResourceErrorText(result);
    ShowMessageBoxEx(message, wxT("Error"), wxOK | wxCENTRE, this);
}

bool CVisaSensorConfigDlg::AddResource(const wxString& text, bool reportErrors)
{
    const wxString resource = Trimmed(text.Upper());
    if (resource.empty())
        return false;
    if (!resource.StartsWith(wxT("USB")) && !resource.StartsWith(wxT("TCPIP")))
    {
        if (reportErrors)
            ShowMessageBoxEx(wxT("Resource: ") + resource + wxT("\n\nOnly USB and TCPIP resources allowed\n"),
                             wxT("Cannot add"), wxOK | wxCENTRE, this);
        return false;
    }
    // Checked also when the list is empty: a row that does not parse would
    // make every later check fail.
    SVisaResourceParts parts;
    int result = ParseResource(resource, parts) ? VISA_RESOURCE_OK : VISA_RESOURCE_INVALID;
    const unsigned int rows = m_list->GetItemCount();
    for (unsigned int row = 0; result == VISA_RESOURCE_OK && row < rows; ++row)
        result = CompareResources(GetRowResource(row), resource);
    if (result != VISA_RESOURCE_OK)
    {
        if (reportErrors)
            ShowResourceError(result, resource);
        return false;
    }
    AppendRow(false, resource);
    return true;
}

int CVisaSensorConfigDlg::CheckEditedResource(const wxString& answer, int editedRow) const
{
    // Checked also when the edited row is the only one, for the same reason as
    // in AddResource.
    SVisaResourceParts parts;
    if (!ParseResource(answer, parts))
        return VISA_RESOURCE_INVALID;
    const unsigned int rows = m_list->GetItemCount();
    for (unsigned int row = 0; row < rows; ++row)
    {
        if (static_cast<int>(row) == editedRow)
            continue;
        const int result = CompareResources(GetRowResource(row), answer);
        if (result != VISA_RESOURCE_OK)
            return result;
    }
    return VISA_RESOURCE_OK;
}

void CVisaSensorConfigDlg::OnAdd(wxCommandEvent& WXUNUSED(event))
{
    wxString proposal;
    for (;;)
    {
        const wxString answer = Trimmed(AskTextFromUser(
            this, wxT("Enter VISA Resource of the\nSensor which is to be added:"), wxT("Add Sensor"), proposal));
        if (answer.empty() || AddResource(answer, true))
            return;
        proposal = answer;
    }
}

void CVisaSensorConfigDlg::OnEdit(wxCommandEvent& WXUNUSED(event))
{
    const int row = m_list->GetSelectedRow();
    if (row == wxNOT_FOUND)
        return;
    wxString proposal = GetRowResource(row);
    for (;;)
    {
        const wxString answer =
            Trimmed(AskTextFromUser(this, wxT("Change VISA Resource of the Sensor:"), wxT("Edit"), proposal));
        if (answer.empty())
            return;
        const int result = CheckEditedResource(answer, row);
        if (result == VISA_RESOURCE_OK)
        {
            m_list->SetTextValue(answer.Upper(), row, 1);
            return;
        }
        ShowResourceError(result, answer);
        proposal = answer;
    }
}

void CVisaSensorConfigDlg::OnItemActivated(wxDataViewEvent& WXUNUSED(event))
{
    if (!m_list)
        return;
    wxCommandEvent edit(wxEVT_BUTTON, ID_VISA_EDIT);
    OnEdit(edit);
}

void CVisaSensorConfigDlg::OnFindUsb(wxCommandEvent& WXUNUSED(event))
{
    VisaLibrary* visa = VisaLibrary::GetInstance();
    wxString resource;
    if (!IsVisaSuccess(visa->FindFirst(wxT("USB?*"), resource)))
        return;
    AddResource(resource, false);
    while (IsVisaSuccess(visa->FindNext(resource)))
        AddResource(resource, false);
}

void CVisaSensorConfigDlg::OnRemove(wxCommandEvent& WXUNUSED(event))
{
    wxDataViewItemArray selection;
    m_list->GetSelections(selection);
    std::vector<int> rows;
    for (const wxDataViewItem& item : selection)
        rows.push_back(m_list->ItemToRow(item));
    std::sort(rows.begin(), rows.end());
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        if (*row != wxNOT_FOUND)
            m_list->DeleteItem(*row);
    }
}

void CVisaSensorConfigDlg::OnRemoveAll(wxCommandEvent& WXUNUSED(event))
{
    if (ShowMessageBoxEx(wxT("Do you want to remove all sensor resources?"), wxT("Confirm"),
                         wxYES_NO | wxNO_DEFAULT, this) == wxYES)
        m_list->DeleteAllItems();
}

void CVisaSensorConfigDlg::OnHelp(wxHelpEvent& WXUNUSED(event))
{
    ShowHelpTopic(VISA_SENSOR_DIALOG_HELP_TOPIC);
}

void CVisaSensorConfigDlg::EnableButton(int id, bool enable)
{
    if (wxWindow* button = FindWindow(id))
        button->Enable(enable);
}

void CVisaSensorConfigDlg::OnIdle(wxIdleEvent& event)
{
    const int selected = m_list->GetSelectedItemsCount();
    const bool hasRows = m_list->GetItemCount() > 0;
    EnableButton(ID_VISA_REMOVE_ALL, hasRows);
    EnableButton(ID_VISA_REMOVE, selected > 0);
    EnableButton(ID_VISA_EDIT, selected == 1);
    event.Skip();
}

void CVisaSensorConfigDlg::WriteResources()
{
    std::vector<bool> enabled;
    wxArrayString resources;
    const unsigned int rows = m_list->GetItemCount();
    for (unsigned int row = 0; row < rows; ++row)
    {
        enabled.push_back(m_list->GetToggleValue(row, 0));
        resources.Add(GetRowResource(row));
    }
    WriteVisaResources(enabled, resources);
}

void CVisaSensorConfigDlg::EndDialogWith(int result)
{
    SetReturnCode(result);
    if (IsModal())
        EndModal(result);
    else
        Hide();
}

void CVisaSensorConfigDlg::OnOk(wxCommandEvent& WXUNUSED(event))
{
    WriteResources();
    EndDialogWith(wxID_OK);
}

// The dialog has no Cancel button: without these two handlers the toolkit
// would take the close box and Escape for a click on OK and store the rows.
void CVisaSensorConfigDlg::OnClose(wxCloseEvent& WXUNUSED(event))
{
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    OnCancel(cancel);
}

void CVisaSensorConfigDlg::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE)
    {
        event.Skip();
        return;
    }
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    OnCancel(cancel);
}

void CVisaSensorConfigDlg::OnCancel(wxCommandEvent& WXUNUSED(event))
{
    FillList();
    EndDialogWith(wxID_CANCEL);
}

// The event table stays last: the formatter cannot lay it out.
// clang-format off
wxBEGIN_EVENT_TABLE(CVisaSensorConfigDlg, CProgramDialog)
    EVT_DATAVIEW_ITEM_ACTIVATED(ID_VISA_LIST, CVisaSensorConfigDlg::OnItemActivated)
    EVT_BUTTON(wxID_OK, CVisaSensorConfigDlg::OnOk)
    EVT_BUTTON(wxID_CANCEL, CVisaSensorConfigDlg::OnCancel)
    EVT_BUTTON(ID_VISA_FIND_USB, CVisaSensorConfigDlg::OnFindUsb)
    EVT_BUTTON(ID_VISA_ADD, CVisaSensorConfigDlg::OnAdd)
    EVT_BUTTON(ID_VISA_EDIT, CVisaSensorConfigDlg::OnEdit)
    EVT_BUTTON(ID_VISA_REMOVE, CVisaSensorConfigDlg::OnRemove)
    EVT_BUTTON(ID_VISA_REMOVE_ALL, CVisaSensorConfigDlg::OnRemoveAll)
    EVT_HELP(wxID_ANY, CVisaSensorConfigDlg::OnHelp)
    EVT_IDLE(CVisaSensorConfigDlg::OnIdle)
    EVT_CLOSE(CVisaSensorConfigDlg::OnClose)
    EVT_CHAR_HOOK(CVisaSensorConfigDlg::OnCharHook)
wxEND_EVENT_TABLE()
