// The logbook as ADIF text, in either form, written as it is read.
#include "logbook/adif_export.hpp"

#include <algorithm>
#include <cstring>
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

// The most a record takes: the tags of its fields (each copied as 16 bytes), the computed values,
// and each byte of the line at most five times over (an & is &amp;) in its field and again in
// an international twin.
constexpr std::size_t kRecordTagBytes = 512;
constexpr std::size_t kMostBytesPerLineByte = 10;

// <NAME:length>data and a blank, the length in bytes (the data is ASCII, so in characters too).
char* putAdiField(char* at, AdifName name, std::string_view data) {
  at = putFixed(at, tagsOf(name).adiOpening);
  at = putNumber(at, data.size());
  at = putChar(at, '>');
  at = putText(at, data);
  return putChar(at, ' ');
}

char* putAdxElement(char* at, AdifName name, std::string_view xml) {
  const FieldTags& tags = tagsOf(name);
  at = putFixed(at, tags.adxOpening);
  at = putText(at, xml);
  return putFixed(at, tags.adxClosing);
}

// `plain`: the text is known to need no escape. `xml` holds the escaped text where it does.
char* putAdxField(char* at, AdifName name, std::string_view text, bool plain, std::string& xml) {
  // Nearly every field is plain already, and is written as it stands.
  if (plain || isPlainXml(text)) return putAdxElement(at, name, text);
  xml.clear();
  appendXmlText(xml, text);
  return putAdxElement(at, name, xml);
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

// The header's free text. It must not begin with "ADIF": `file` (libmagic) takes such a file
// for AAC audio ("MPEG ADIF").
constexpr std::string_view kAdiHeaderText = "QUORVAN logbook export, ADIF 3.1.0\n";

void putAdiHeader(ExportText& out, const AdifSetup& setup) {
  append(out, kAdiHeaderText);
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
  if (!told.empty()) told += ", ";
  told.append(factsOf(name).loggedAs).append(" as '").append(ascii).append("'");
}

bool holdsTagSign(std::string_view text) {
  return std::memchr(text.data(), '<', text.size()) != nullptr ||
         std::memchr(text.data(), '>', text.size()) != nullptr;
}

// "the notes" for each logged field whose ADI text holds a < or >.
void tellTagSigns(std::string& told, AdifName name, std::string_view ascii) {
  const std::string_view loggedAs = factsOf(name).loggedAs;
  if (loggedAs.empty() || !holdsTagSign(ascii)) return;
  if (!told.empty()) told += ", ";
  told.append(loggedAs);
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
  std::string withTagSigns;
  putRecord(line, inAscii, withTagSigns);
  ++records_;
  if (!inAscii.empty()) {
    ++inAscii_;
    tell_(AdifNotice{AdifNotice::Kind::InAscii, line.number, std::move(inAscii)});
  }
  if (!withTagSigns.empty()) {
    ++withTagSigns_;
    // "the callsign, the report, the notes" reads as a list with "and" before its last.
    if (const std::size_t last = withTagSigns.rfind(", "); last != std::string::npos) {
      withTagSigns.replace(last, 2, " and ");
    }
    tell_(AdifNotice{AdifNotice::Kind::TagSigns, line.number, std::move(withTagSigns)});
  }
  flushIfFull();
}

// The record's fields in the form's text; `inAscii` tells the fields kept only in ASCII, and
// `withTagSigns` those whose ADI text holds < or >. Nearly every line is printable ASCII (and XML
// as it stands) as a whole, and then so is each of its fields: the computed ones always are.
void AdifWriter::putRecord(const LogbookLineView& line, std::string& inAscii,
                           std::string& withTagSigns) {
  const bool printable = record_.allPrintable();
  const bool plainXml = form_ == AdifForm::Adx && printable && isPlainXml(line.text);
  // A printable line's fields are written as they stand, so that a line without < or > gives
  // none; an ASCII form may bring one in (<< for the guillemet).
  const bool maySign = form_ == AdifForm::Adi && (!printable || holdsTagSign(line.text));
  char* at = pending_.room(kRecordTagBytes + kMostBytesPerLineByte * line.text.size());
  if (form_ == AdifForm::Adx) at = putText(at, "    <RECORD>");
  for (const AdifField& field : record_.fields()) {
    const bool lost = !printable && !isPrintableAscii(field.value);
    if (lost) {
      asciiForm_.clear();
      appendAdifAscii(asciiForm_, field.value);
    }
    const std::string_view ascii = lost ? std::string_view(asciiForm_) : field.value;
    const std::optional<AdifName> intl = factsOf(field.name).intl;
    if (form_ == AdifForm::Adi) {
      at = putAdiField(at, field.name, ascii);
      if (maySign) tellTagSigns(withTagSigns, field.name, ascii);
    } else {
      at = putAdxField(at, field.name, ascii, plainXml, xml_);
      if (intl) at = putAdxField(at, *intl, field.value, plainXml, xml_);
    }
    // In the ADX form a field with an international twin keeps its whole text there.
    if (lost && (form_ == AdifForm::Adi || !intl)) tellAsciiForm(inAscii, field.name, ascii);
  }
  pending_.commit(putText(at, form_ == AdifForm::Adi ? "<EOR>\n" : "</RECORD>\n"));
}

void AdifWriter::flushIfFull() {
  if (pending_.size() < kWritePieceBytes) return;
  write_(pending_.text());
  pending_.clear();
}

// Runs the writer with callbacks that collect everything in memory. They hold a reference to the
// result, which outlives the writer's use of them; finish() is needed even for a short logbook, as
// its text would otherwise stay in the writer.
AdifExport exportAdif(std::string_view logbookText, const AdifSetup& setup, AdifForm form) {
  AdifExport out;
  AdifWriter writer(
      form, setup, [&out](std::string_view text) { out.text += text; },
      [&out](const AdifNotice& notice) {
        // Lines exported in ASCII form appear among the notices alone; those listed as skipped
        // gave no record.
        if (notice.kind == AdifNotice::Kind::Damaged) out.skippedLines.push_back(notice.line);
        out.notices.push_back(notice);
      });
  writer.add(logbookText);
  writer.finish();
  return out;
}

}  // namespace quorvan
