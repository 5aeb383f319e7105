// A strict reader of ADIF 3.1.0's XML form (ADX), for the tests: the text is parsed by libxml2,
// which refuses anything that is not well-formed XML in a valid encoding, and then held to the
// ADX layout (ADX, then HEADER and RECORDS, each RECORD a list of field elements holding text
// alone) and to the same data types as the ADI reader beside it (tests/support/adif_reader.hpp):
// String fields in ASCII, IntlString fields (COMMENT_INTL) in any Unicode without line breaks,
// dates, times, bands and modes checked, FREQ within BAND. Anything else throws AdifError.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/adif_reader.hpp"

namespace quorvan::testing {

namespace adx_rules {

inline std::string nameOf(const xmlNode* node) {
  return reinterpret_cast<const char*>(node->name);
}

// The element children of a node; text between them may be blanks alone.
inline std::vector<const xmlNode*> elementsOf(const xmlNode* parent) {
  std::vector<const xmlNode*> elements;
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      elements.push_back(child);
    } else if (child->type == XML_TEXT_NODE) {
      const std::string text = reinterpret_cast<const char*>(child->content);
      if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
        throw AdifError("text '" + text + "' between the elements of " + nameOf(parent));
      }
    } else if (child->type != XML_COMMENT_NODE) {
      throw AdifError("a node of kind " + std::to_string(child->type) + " in " + nameOf(parent));
    }
  }
  return elements;
}

// The text of a field element: character data alone, no attributes.
inline std::string fieldText(const xmlNode* field) {
  if (field->properties != nullptr) throw AdifError(nameOf(field) + " has attributes");
  std::string text;
  for (const xmlNode* child = field->children; child != nullptr; child = child->next) {
    if (child->type != XML_TEXT_NODE) throw AdifError(nameOf(field) + " holds more than text");
    text += reinterpret_cast<const char*>(child->content);
  }
  return text;
}

inline AdifFields fieldsOf(const xmlNode* parent, bool header) {
  using namespace adif_rules;
  AdifFields fields;
  for (const xmlNode* field : elementsOf(parent)) {
    const std::string name = nameOf(field);
    const std::string data = fieldText(field);
    const bool intl = !header && isIntlRecordField(name);
    if (header ? !isHeaderField(name) : !(isRecordField(name) || intl)) {
      throw AdifError(name + (header ? " is no header field" : " is no field this reader knows"));
    }
    if (data.empty()) throw AdifError(name + " with no data");
    if (fields.contains(name)) throw AdifError(name + " twice");
    const std::string fault =
        intl ? (isIntlString(data) ? "" : "not an IntlString") : valueFault(name, data, false);
    if (!fault.empty()) throw AdifError(name + " \"" + data + "\" is " + fault);
    fields[name] = data;
  }
  return fields;
}

}  // namespace adx_rules

// Reads the whole ADX text or throws AdifError. The header's fields go to `header`, and
// hasHeader tells whether there was a HEADER element.
inline AdifFile readAdxStrictly(std::string_view text) {
  using namespace adx_rules;
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "export.adx", nullptr, options),
      xmlFreeDoc);
  if (!document) {
    const xmlError* error = xmlGetLastError();
    throw AdifError(std::string("not well-formed XML: ") +
                    (error != nullptr && error->message != nullptr ? error->message : "?"));
  }
  if (document->encoding == nullptr ||
      std::string_view(reinterpret_cast<const char*>(document->encoding)) != "UTF-8") {
    throw AdifError("the XML declaration names no UTF-8 encoding");
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  if (root == nullptr || nameOf(root) != "ADX") throw AdifError("the root element is not ADX");
  AdifFile file;
  const std::vector<const xmlNode*> parts = elementsOf(root);
  std::size_t next = 0;
  if (next < parts.size() && nameOf(parts[next]) == "HEADER") {
    file.hasHeader = true;
    file.header = fieldsOf(parts[next++], true);
  }
  if (next >= parts.size() || nameOf(parts[next]) != "RECORDS") {
    throw AdifError("no RECORDS after the HEADER");
  }
  for (const xmlNode* record : elementsOf(parts[next++])) {
    if (nameOf(record) != "RECORD") throw AdifError(nameOf(record) + " inside RECORDS");
    AdifFields fields = fieldsOf(record, false);
    if (const std::string fault = adif_rules::recordFault(fields); !fault.empty()) {
      throw AdifError(fault);
    }
    file.records.push_back(std::move(fields));
  }
  if (next != parts.size()) throw AdifError(nameOf(parts[next]) + " after RECORDS");
  return file;
}

}  // namespace quorvan::testing
