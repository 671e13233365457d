/*
 * Turns the favourites file into a two-level CollectList. Each child of the root becomes a group.
 * An "item" child becomes a group nested in it, holding links, and any other child becomes a link.
 * Groups and links draw ids from separate ranges, and entries of a kind are dropped once its range
 * is spent. ReadCollectListBeside finds the file in the config folder beside the program, and
 * LoadCollectList reads it into FavouritesList once per process.
 */
#include "collect_list_reader.h"

#include <tinyxml.h>

#include <cstring>

#include "favourites_list.h"
#include "shopping/text_conversions.h"
#include "shopping/xml_read_guard.h"
#include "win/modules.h"
#include "win/paths.h"

namespace {

// Hands out ids until its kind runs out.
class IdCounter {
 public:
  // The range is inclusive: first 100 and count 3 hand out 100, 101 and 102; a count of 0 is
  // exhausted from the start.
  IdCounter(int first, int count) : next_(first), last_(first + count - 1) {}
  bool Exhausted() const { return next_ > last_; }
  int Take() { return next_++; }

 private:
  int next_;
  int last_;
};

// The text of the element's attribute at position index (0 the first),
// decoded from code page 936; empty when it has fewer attributes.
CString AttributeAt(const TiXmlElement& element, int index) {
  const TiXmlAttribute* attribute = element.FirstAttribute();
  for (; attribute && index > 0; --index) attribute = attribute->Next();
  return attribute ? CString(ChinaAcpToWide(attribute->Value()).c_str()) : CString();
}

class CollectReader {
 public:
  CollectList Read(const TiXmlElement& root) {
    CollectList list;
    // The limit is checked before each top-level group, so a group whose nested items used up the
    // last ids ends the list.
    for (const TiXmlElement* group = root.FirstChildElement(); group && !groups_.Exhausted();
         group = group->NextSiblingElement()) {
      auto entry = NewGroup(*group);
      for (const TiXmlElement* child = group->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::strcmp(child->Value(), "item") == 0) {
          // A nested group needs an id of its own; without one, its links are dropped with it.
          if (groups_.Exhausted()) continue;
          auto nested = NewGroup(*child);
          for (const TiXmlElement* link = child->FirstChildElement(); link; link = link->NextSiblingElement()) {
            // Links past the limit are dropped while their group is kept.
            if (!links_.Exhausted()) nested->children.push_back(NewLink(*link));
          }
          entry->children.push_back(std::move(nested));
        } else if (!links_.Exhausted()) {
          entry->children.push_back(NewLink(*child));
        }
      }
      list.push_back(std::move(entry));
    }
    return list;
  }

 private:
  std::unique_ptr<CollectEntry> NewGroup(const TiXmlElement& element) {
    auto entry = std::make_unique<CollectEntry>();
    entry->id = groups_.Take();
    entry->title = AttributeAt(element, 0);
    return entry;
  }
  std::unique_ptr<CollectEntry> NewLink(const TiXmlElement& element) {
    auto entry = std::make_unique<CollectEntry>();
    entry->id = links_.Take();
    entry->title = AttributeAt(element, 0);
    entry->url = AttributeAt(element, 1);
    return entry;
  }

  IdCounter groups_{kFirstGroupId, kMaxGroups};
  IdCounter links_{kFirstLinkId, kMaxLinks};
};

}  // namespace

CollectList ReadCollectList(const std::string& xml) {
  // This file is code page 936, read byte by byte whatever it declares.
  TiXmlDocument document;
  // A document that fails to parse, or has no root, gives an empty list.
  const TiXmlElement* root = ParseGuardedXml(xml, XmlBytes::kCodePage, &document) ? document.RootElement() : nullptr;
  return root ? CollectReader().Read(*root) : CollectList();
}

CollectList ReadCollectListBeside(LPCWSTR programFile) {
  WCHAR path[MAX_PATH] = {};
  // The length must leave room for the terminator copied with it.
  if (!programFile || std::char_traits<WCHAR>::length(programFile) >= MAX_PATH) return {};
  std::char_traits<WCHAR>::copy(path, programFile, std::char_traits<WCHAR>::length(programFile) + 1);
  // The ".." steps out of the program's file name, so a program at C:\App\app.exe leads to
  // C:\App\config\collect.xml.
  if (!PathAppendW(path, u"..\\config\\collect.xml")) return {};
  // Files are opened by their host name, UTF-8, never in code page 936: a
  // program folder with a Chinese name is found.
  char* bytes = nullptr;
  int length = 0;
  if (!WideToUtf8(path, &bytes, &length)) return {};
  const std::string hostPath(bytes);
  // WideToUtf8 hands back an array the caller frees with delete[].
  delete[] bytes;
  std::string xml;
  if (!ReadWholeXmlFile(hostPath, &xml)) return {};
  return ReadCollectList(xml);
}

void LoadCollectList() {
  static bool loaded = false;
  if (loaded) return;
  // The flag is set before the read, so a missing or unreadable file is not tried again.
  loaded = true;
  WCHAR program[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  // A count of MAX_PATH means the path was cut short.
  if (n == 0 || n >= MAX_PATH) return;
  FavouritesList() = ReadCollectListBeside(program);
}
