// The element "MarkerParams" that holds a marker list, and the marker
// templates (".mrt" files: an XML declaration and that element, in the data
// folder's "Marker" subfolder). Task files embed the same element for each
// trace window.
//
// Every value is the text of an element of its own:
//   text     the text; an empty text is not written, and a missing element
//            or one without text reads as the default
//   boolean  "1" or "0"; read as the leading decimal integer, true unless 0
//   integer  "%d"; read as the leading decimal integer (0 when there is
//            none), saturated to the 32-bit range
//   real     "%g" with "." whatever the locale; read with "." or "," as the
//            decimal character, and a value that is not finite reads as the
//            default
//
// Under "MarkerParams": "MarkerSchemeName" (the list's title), "MarkerShowNames",
// "MarkerCount" and one "MarkerIndex<i>" per marker, numbered from 0 in list
// order, each holding "MarkerName", "MarkerView", "MarkerMeasRef",
// "MarkerDeltaRef", "MarkerCalcRef", "MarkerFunction" and the value of the
// type's class: "MarkerTime" (s), "MarkerPower" (W), "MarkerDeltaTime" (s),
// or "MarkerDeltaPower0" with "MarkerDeltaPowerUnit0".
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

class CUITraceMarkerList;
class TiXmlNode;

// Appends "MarkerParams" for the list to the parent; returns 0.
int WriteMarkerParams(TiXmlNode* parent, const CUITraceMarkerList& list);

// Replaces the list (title, flag and markers) by the first "MarkerParams"
// child of the parent and returns 0; -1, leaving the list as it is, without a
// list or without such a child. The markers are the "MarkerIndex<i>"
// elements with i below "MarkerCount" (none for a count of 0 or less), taken
// in the order of i; the work is bounded by the elements present, whatever
// the count says. A marker whose name repeats an earlier one is dropped.
// Values are not checked beyond their encoding: a trace index, type or
// reference name is taken as written.
int ReadMarkerParams(const TiXmlNode* parent, CUITraceMarkerList* list);

enum EMarkerTemplateRead
{
    MARKER_TEMPLATE_LOADED = 0,
    // The file is XML without "MarkerParams": the list is unchanged.
    MARKER_TEMPLATE_WITHOUT_MARKERS = 1,
    // The file could not be read, is too large or not well-formed: the list
    // is unchanged and the error text says why.
    MARKER_TEMPLATE_UNREADABLE = 2
};

// Templates larger than this are refused before they are parsed.
constexpr size_t MarkerTemplateMaxSize = 1024 * 1024;

// The text of a template: the declaration and the list's element.
std::string MarkerTemplateText(const CUITraceMarkerList& list);
// Reads a template's text into the list (EMarkerTemplateRead).
int ReadMarkerTemplateText(const std::string& text, CUITraceMarkerList& list, wxString& error);

// Loads the template file into the list (EMarkerTemplateRead).
int LoadMarkerTemplate(const wxString& path, CUITraceMarkerList& list, wxString& error);
// Writes the list as a template; an existing file is replaced only by a
// complete new one. False with the reason in error when it could not be
// written.
bool SaveMarkerTemplate(const wxString& path, const CUITraceMarkerList& list, wxString& error);
