// A main window with a family-P sensor "A" (100001) and a family-C sensor
// "B" (100002) for the channel dialogs, a channel manager that records what
// a dialog sends before passing it on, and helpers that act on controls as
// the user would.
#pragma once

#include "MeasWindowTestSupport.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace HvTest
{
// Passes every call on to the main window's manager and records the sends.
class CRecordingChannelManager : public CLLChannelManager
{
public:
    explicit CRecordingChannelManager(CLLChannelManager* real) : CLLChannelManager(nullptr), m_real(real) {}

    CChannelNode* GetFirstChannelNode() override { return m_real->GetFirstChannelNode(); }
    CChannelNode* GetConnectedChannelNode(const wxString& name) override
    {
        return m_real->GetConnectedChannelNode(name);
    }
    CChannelNode* GetConnectedChannelNode(const char* name) override
    {
        return m_real->GetConnectedChannelNode(name);
    }
    int ApplyChannelConfiguration(const char* name, int id, double value) override
    {
        Sent.push_back({name, id, value, wxString()});
        return m_real->ApplyChannelConfiguration(name, id, value);
    }
    bool SetChannelStringSetting(const char* name, int id, const wxString& text) override
    {
        Sent.push_back({name, id, 0.0, text});
        return m_real->SetChannelStringSetting(name, id, text);
    }
    // The global records (gates, time slots, pulse levels) are the main
    // window's: passed on unrecorded.
    int SetGlobalSetting(int id, double value) override { return m_real->SetGlobalSetting(id, value); }

    struct SSend
    {
        std::string Channel;
        int Id;
        double Value;
        wxString Text;
    };
    std::vector<int> IdsFor(const std::string& channel) const
    {
        std::vector<int> ids;
        for (const SSend& send : Sent)
            if (send.Channel == channel)
                ids.push_back(send.Id);
        return ids;
    }
    int Count(int id) const
    {
        int count = 0;
        for (const SSend& send : Sent)
            count += send.Id == id;
        return count;
    }
    std::vector<SSend> Sent;

private:
    CLLChannelManager* m_real;
};

class CChannelDialogsTest : public CMeasWindowsTest
{
protected:
    const char* SensorBench() const override { return "KYL-18P:100001,KYL-08C:100002"; }

    // Types the text into the field and presses Enter.
    static void Enter(wxWindow* control, const wxString& text)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(control);
        ASSERT_NE(field, nullptr);
        field->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
    }
    static wxString Text(wxWindow* control)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(control);
        return field ? field->GetValue() : wxString(wxS("<none>"));
    }
    // The field receives the keyboard focus (the toolkit's event).
    static void Focus(wxWindow* control)
    {
        wxFocusEvent focus(wxEVT_SET_FOCUS, control->GetId());
        focus.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(focus);
    }
    static void Select(wxWindow* control)
    {
        auto* radio = dynamic_cast<wxRadioButton*>(control);
        ASSERT_NE(radio, nullptr);
        radio->SetValue(true);
        wxCommandEvent selected(wxEVT_RADIOBUTTON, radio->GetId());
        selected.SetEventObject(radio);
        selected.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(selected);
    }
    static void Click(wxWindow* dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(click);
    }
    // Starts a continuous measurement of channel A; null unless its start
    // set-up has reached the sensor.
    CTestNumericWindow* StartA()
    {
        CTestNumericWindow* window = OpenNumeric();
        if (!window)
            return nullptr;
        window->UnbindAll();
        window->BindMeasurement(0, wxS("A"));
        return StartAndAwaitSetUp("100001") ? window : nullptr;
    }
    std::vector<wxString> BoxTexts() const
    {
        std::vector<wxString> texts;
        for (const SRecordedBox& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }
};

// True when the ids occur in the order of the list (ids may be left out).
inline bool FollowsOrder(const std::vector<int>& ids, const std::vector<int>& order)
{
    size_t at = 0;
    for (int id : ids)
    {
        while (at < order.size() && order[at] != id)
            ++at;
        if (at == order.size())
            return false;
        ++at;
    }
    return true;
}
} // namespace HvTest
