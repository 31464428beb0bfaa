#include "PulseParams.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
double LimitPercent(double value)
{
    return std::min(100.0, std::max(0.0, value));
}
} // namespace

double CPulseMeasParams::PowerToVoltagePercent(double powerPercent)
{
    return LimitPercent(100.0 * std::sqrt(std::max(0.0, powerPercent) / 100.0));
}

double CPulseMeasParams::VoltageToPowerPercent(double voltagePercent)
{
    const double voltage = LimitPercent(voltagePercent) / 100.0;
    return 100.0 * voltage * voltage;
}

double CPulseParamEntity::GetValue(int number) const
{
    if (number < 1 || number > VALUE_COUNT)
        return std::numeric_limits<double>::quiet_NaN();
    return m_values[number - 1];
}

CPulseTreeNode::CPulseTreeNode(int id, const wxString& name, int state, bool isBranch, int paramGroup,
                               int paramNumber, int valueKind, bool diagramFlag)
{
    Init(id, name, state, isBranch, paramGroup, paramNumber, valueKind, diagramFlag);
}

CPulseTreeNode::CPulseTreeNode(const CPulseTreeNode& other)
    : m_id(other.m_id), m_name(other.m_name), m_isBranch(other.m_isBranch),
      m_diagramFlag(other.m_diagramFlag), m_state(other.m_state), m_paramGroup(other.m_paramGroup),
      m_paramNumber(other.m_paramNumber), m_valueKind(other.m_valueKind)
{
    Assign(other.m_children);
}

CPulseTreeNode& CPulseTreeNode::operator=(const CPulseTreeNode& other)
{
    if (this == &other)
        return *this;
    Init(other.m_id, other.m_name, other.m_state, other.m_isBranch, other.m_paramGroup, other.m_paramNumber,
         other.m_valueKind, other.m_diagramFlag);
    Assign(other.m_children);
    return *this;
}

CPulseTreeNode::~CPulseTreeNode() = default;

void CPulseTreeNode::Init(int id, const wxString& name, int state, bool isBranch, int paramGroup,
                          int paramNumber, int valueKind, bool diagramFlag)
{
    m_id = id;
    m_name = name;
    m_state = state;
    m_isBranch = isBranch;
    m_paramGroup = paramGroup;
    m_paramNumber = paramNumber;
    m_valueKind = valueKind;
    m_diagramFlag = diagramFlag;
}

void CPulseTreeNode::AddChildren(const CPulseTreeNode& node, int count)
{
    if (count <= 0)
        return;
    // One copy taken before anything is appended, so that adding a node to
    // itself (or to one of its descendants) copies it as it was.
    const CPulseTreeNode prototype(node);
    for (int i = 0; i < count; ++i)
        m_children.push_back(std::make_unique<CPulseTreeNode>(prototype));
}

void CPulseTreeNode::Assign(const std::vector<std::unique_ptr<CPulseTreeNode>>& children)
{
    // Copy first: the source may lie inside this node's own subtree.
    std::vector<std::unique_ptr<CPulseTreeNode>> copies;
    copies.reserve(children.size());
    for (const auto& child : children)
        copies.push_back(std::make_unique<CPulseTreeNode>(*child));
    m_children = std::move(copies);
}

void CPulseTreeNode::ClearChildren()
{
    m_children.clear();
    m_children.shrink_to_fit();
}
