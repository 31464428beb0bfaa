// What a task file said of a feed bound to a sensor that was not connected
// when the file was read. Such a feed is loaded free, as one of a file from
// other sensors is; the file's elements of the feed are kept with it, and a
// save writes them back in place of what the free feed would write, so a
// task opened and saved unchanged keeps its absent sensors' bindings.
//
// Copies share the kept elements, which never change.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

class CAbsentSensorKeys
{
public:
    bool IsEmpty() const { return m_keys.empty(); }
    void Clear() { m_keys.clear(); }

    // Keeps the child elements of the feed's element, each the first of
    // its name, except those named in `live` (keys the reader takes for the
    // free feed too, which the feed itself writes).
    void Keep(const TiXmlElement& feed, std::initializer_list<const char*> live);
    // The text of the kept child of that name; empty when none is kept.
    std::string GetText(const char* name) const;
    // Puts the kept children into the feed's written element: each over the
    // first child of its name, or, where the writer left the key out, after
    // the child that came before it in the file.
    void WriteInto(TiXmlElement& feed) const;

private:
    struct SKey
    {
        std::shared_ptr<const TiXmlElement> Element;
        // Name of the child before it in the file; empty for the first.
        std::string After;
    };
    std::vector<SKey> m_keys;
};
