// Records of the pulse analysis of trace windows: the set-up-wide pulse
// measurement settings, the pulse results of one trace feed, and the nodes of
// the tree of pulse result parameters that a trace window can show.
#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

// The pulse measurement settings of the set-up. The three reference levels
// are always held as percent of the pulse power.
class CPulseMeasParams
{
public:
    enum
    {
        ALGORITHM_HISTOGRAM = 1,
        ALGORITHM_INTEGRATION = 2
    };

    CPulseMeasParams() = default;
    CPulseMeasParams(const CPulseMeasParams&) = default;
    CPulseMeasParams& operator=(const CPulseMeasParams&) = default;
    virtual ~CPulseMeasParams() = default;

    // A level in percent of power as shown when the levels are voltage
    // related: 100 * sqrt(level / 100), limited to 0..100 (81 shows as 90).
    static double PowerToVoltagePercent(double powerPercent);
    // The inverse: a level typed in percent of voltage, limited to 0..100,
    // as percent of power (90 gives 81).
    static double VoltageToPowerPercent(double voltagePercent);

    int Algorithm = ALGORITHM_HISTOGRAM;
    bool ThresholdRel = false; // true: the levels are shown voltage related
    double Distal = 81.0;
    double Mesial = 25.0;
    double Proximal = 1.0;
    bool EquivalentSamplingMode = true;
};

// The pulse results of one trace feed.
class CPulseParamEntity
{
public:
    static constexpr int VALUE_COUNT = 26;

    CPulseParamEntity() = default;
    virtual ~CPulseParamEntity() = default;

    // The value of pulse result number 1..26 (times in s, powers in W,
    // ratios in percent); NaN for any other number.
    double GetValue(int number) const;

    double m_values[VALUE_COUNT] = {};
    bool m_valid = false;
};

// A node of the pulse parameter tree: a group (branch) or a parameter leaf
// whose value is the sensor parameter (group, number). Every node owns its
// children; copies are always deep, so no two trees share a node.
class CPulseTreeNode
{
public:
    enum
    {
        VALUE_NONE = 0,
        VALUE_TIME = 1,
        VALUE_POWER = 2,
        VALUE_RATIO_PERCENT = 3
    };
    // Check states of a node in the trace diagram's tree.
    enum
    {
        STATE_NO_CHECKBOX = 0,
        STATE_CHECKED = 1,
        STATE_UNCHECKED = 2,
        STATE_MARKED = 3 // checked and marked in the diagram
    };
    // The sensor parameter group of every pulse result.
    static constexpr int PULSE_RESULT_GROUP = 16;

    CPulseTreeNode(int id, const wxString& name, int state, bool isBranch, int paramGroup, int paramNumber,
                   int valueKind, bool diagramFlag);
    CPulseTreeNode(const CPulseTreeNode& other);
    // Copies the fields and replaces the children by deep copies of the
    // other node's children.
    CPulseTreeNode& operator=(const CPulseTreeNode& other);
    virtual ~CPulseTreeNode();

    // Sets the fields; the children stay as they are.
    void Init(int id, const wxString& name, int state, bool isBranch, int paramGroup, int paramNumber,
              int valueKind, bool diagramFlag);
    // Appends count deep copies of the node as last children.
    void AddChildren(const CPulseTreeNode& node, int count);
    // Replaces the children by deep copies of the given ones, in order.
    void Assign(const std::vector<std::unique_ptr<CPulseTreeNode>>& children);
    void ClearChildren();

    int GetId() const { return m_id; }
    const wxString& GetName() const { return m_name; }
    bool IsBranch() const { return m_isBranch; }
    bool GetDiagramFlag() const { return m_diagramFlag; }
    int GetState() const { return m_state; }
    // Checked, marked or not: the measurement of this node is on.
    bool IsOn() const { return m_state == STATE_CHECKED || m_state == STATE_MARKED; }
    void SetState(int state) { m_state = state; }
    int GetParamGroup() const { return m_paramGroup; }
    int GetParamNumber() const { return m_paramNumber; }
    int GetValueKind() const { return m_valueKind; }

    const std::vector<std::unique_ptr<CPulseTreeNode>>& GetChildren() const { return m_children; }
    size_t GetChildCount() const { return m_children.size(); }
    CPulseTreeNode* GetChild(size_t index) const { return m_children[index].get(); }

private:
    int m_id;
    wxString m_name;
    bool m_isBranch;
    // Set for the nodes the trace diagram dialog may mark in the diagram.
    bool m_diagramFlag;
    int m_state;
    std::vector<std::unique_ptr<CPulseTreeNode>> m_children;
    int m_paramGroup;  // -1 for group nodes
    int m_paramNumber; // -1 for group nodes
    int m_valueKind;
};
