// The logbook as ADIF text, in either form, written as it is read.
#include "logbook/adif_export.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "logbook/adif_text.hpp"
#include "logbook/text_bytes.hpp"

namespace quorvan {

namespace {

// Written text is handed on in pieces of about this size.
constexpr std::size_t kWritePieceBytes = 64 * 1024;

// The tags of each record field, made once: "<CALL:" opens it in ADI, "<CALL>" and "</CALL>"
// hold it in ADX.
struct FieldTags {
  FixedText adiOpening;
  FixedText adxOpening;
  FixedText adxClosing;
};
constexpr auto kFieldTags = [] {
  std::array<FieldTags, kAdifNames.size()> tags{};
  for (std::size_t i = 0; i < kAdifNames.size(); ++i) {
    const std::string_view name = kAdifNames[i].name;
    tags[i] = {{"<", name, ":"}, {"<", name, ">"}, {"</", name, ">"}};
  }
  return tags;
}();

const FieldTags& tagsOf(AdifName name) {
  return kFieldTags[static_cast<std::size_t>(name)];
}

// <NAME:length>data and a blank, the length in bytes (the data is ASCII, so in characters too).
void putAdiField(ExportText& out, AdifName name, std::string_view data) {
  char* at = out.room(FixedText::kBytes + ExportText::kMostDigits + data.size() + 2);
  at = putFixed(at, tagsOf(name).adiOpening);
  at = putNumber(at, data.size());
  at = putChar(at, '>');
  at = putText(at, data);
  out.commit(putChar(at, ' '));
}

void putAdxElement(ExportText& out, AdifName name, std::string_view xml) {
  const FieldTags& tags = tagsOf(name);
  char* at = out.room(2 * FixedText::kBytes + xml.size());
  at = putFixed(at, tags.adxOpening);
  at = putText(at, xml);
  out.commit(putFixed(at, tags.adxClosing));
}

// `xml` holds the escaped text where the text needs it.
void putAdxField(ExportText& out, AdifName name, std::string_view text, std::string& xml) {
  // Nearly every field is plain already, and is written as it stands.
  if (isPlainXml(text)) {
    putAdxElement(out, name, text);
    return;
  }
  xml.clear();
  appendXmlText(xml, text);
  putAdxElement(out, name, xml);
}

// The header's fields, as the records' but for their names and the line end after each.
void putAdiHeaderField(ExportText& out, std::string_view name, std::string_view data) {
  char* at = out.room(name.size() + ExportText::kMostDigits + data.size() + 4);
  at = putChar(at, '<');
  at = putText(at, name);
  at = putChar(at, ':');
  at = putNumber(at, data.size());
  at = putChar(at, '>');
  at = putText(at, data);
  out.commit(putChar(at, '\n'));
}

void putAdxHeaderField(ExportText& out, std::string_view name, std::string_view data) {
  const std::string xml = xmlText(data);
  char* at = out.room(2 * name.size() + xml.size() + 10);
  at = putText(at, "    <");
  at = putText(at, name);
  at = putChar(at, '>');
  at = putText(at, xml);
  at = putText(at, "</");
  at = putText(at, name);
  out.commit(putText(at, ">\n"));
}

void append(ExportText& out, std::string_view text) {
  out.commit(putText(out.room(text.size()), text));
}

struct HeaderField {
  std::string_view name;
  std::string value;
};

std::vector<HeaderField> headerFields(const AdifSetup& setup) {
  return {{"ADIF_VER", std::string(kAdifVersion)},
          {"PROGRAMID", std::string(kAdifProgramId)},
          {"PROGRAMVERSION", setup.programVersion},
          {"CREATED_TIMESTAMP", adifDate(setup.created) + " " + adifTime(setup.created)}};
}

void putAdiHeader(ExportText& out, const AdifSetup& setup) {
  append(out, "ADIF export of a QUORVAN logbook\n");
  for (const HeaderField& field : headerFields(setup)) {
    if (!field.value.empty()) putAdiHeaderField(out, field.name, adifAscii(field.value));
  }
  append(out, "<EOH>\n\n");
}

void putAdxHeader(ExportText& out, const AdifSetup& setup) {
  append(out,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<ADX>\n"
         "  <HEADER>\n");
  for (const HeaderField& field : headerFields(setup)) {
    if (!field.value.empty()) putAdxHeaderField(out, field.name, adifAscii(field.value));
  }
  append(out,
         "  </HEADER>\n"
         "  <RECORDS>\n");
}

constexpr std::string_view kAdxEnd =
    "  </RECORDS>\n"
    "</ADX>\n";

// "the notes as 'Grusse'" for each field whose ASCII form is all the export keeps of it.
void tellAsciiForm(std::string& told, AdifName name, std::string_view ascii) {
  told += told.empty() ? "" : ", ";
  told += std::string(factsOf(name).loggedAs) + " as '" + std::string(ascii) + "'";
}

}  // namespace

AdifWriter::AdifWriter(AdifForm form, AdifSetup setup, Write write, Tell tell)
    : form_(form),
      setup_(std::move(setup)),
      write_(std::move(write)),
      tell_(std::move(tell)),
      pending_(2 * kWritePieceBytes) {
  if (form_ == AdifForm::Adi) {
    putAdiHeader(pending_, setup_);
  } else {
    putAdxHeader(pending_, setup_);
  }
  flushIfFull();
}

void AdifWriter::add(std::string_view logbookText) {
  lines_.add(logbookText, [this](const LogbookLineView& line) { exportLine(line); });
}

void AdifWriter::finish() {
  lines_.finish([this](const LogbookLineView& line) { exportLine(line); });
  if (form_ == AdifForm::Adx) append(pending_, kAdxEnd);
  if (pending_.size() > 0) write_(pending_.text());
  pending_.clear();
}

void AdifWriter::exportLine(const LogbookLineView& line) {
  if (auto fault = makeAdifRecord(record_, line, setup_.utcOf)) {
    ++damaged_;
    tell_(AdifNotice{AdifNotice::Kind::Damaged, line.number, std::move(*fault)});
    return;
  }
  std::string inAscii;
  putRecord(inAscii);
  ++records_;
  if (!inAscii.empty()) {
    ++inAscii_;
    tell_(AdifNotice{AdifNotice::Kind::InAscii, line.number, std::move(inAscii)});
  }
  flushIfFull();
}

// The record's fields in the form's text; `inAscii` tells the fields kept only in ASCII.
void AdifWriter::putRecord(std::string& inAscii) {
  if (form_ == AdifForm::Adx) append(pending_, "    <RECORD>");
  for (const AdifField& field : record_.fields()) {
    // Nearly every field is printable ASCII already, and is written as it stands.
    const bool lost = !isPrintableAscii(field.value);
    if (lost) {
      asciiForm_.clear();
      appendAdifAscii(asciiForm_, field.value);
    }
    const std::string_view ascii = lost ? std::string_view(asciiForm_) : field.value;
    const std::optional<AdifName> intl = factsOf(field.name).intl;
    if (form_ == AdifForm::Adi) {
      putAdiField(pending_, field.name, ascii);
    } else {
      putAdxField(pending_, field.name, ascii, xml_);
      if (intl) putAdxField(pending_, *intl, field.value, xml_);
    }
    // In the ADX form a field with an international twin keeps its whole text there.
    if (lost && (form_ == AdifForm::Adi || !intl)) tellAsciiForm(inAscii, field.name, ascii);
  }
  append(pending_, form_ == AdifForm::Adi ? "<EOR>\n" : "</RECORD>\n");
}

void AdifWriter::flushIfFull() {
  if (pending_.size() < kWritePieceBytes) return;
  write_(pending_.text());
  pending_.clear();
}

AdifExport exportAdif(std::string_view logbookText, const AdifSetup& setup, AdifForm form) {
  AdifExport out;
  AdifWriter writer(
      form, setup, [&out](std::string_view text) { out.text += text; },
      [&out](const AdifNotice& notice) {
        if (notice.kind == AdifNotice::Kind::Damaged) out.skippedLines.push_back(notice.line);
        out.notices.push_back(notice);
      });
  writer.add(logbookText);
  writer.finish();
  return out;
}

}  // namespace quorvan
