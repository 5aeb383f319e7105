// The logbook as ADIF text, in either form, written as it is read.
#include "logbook/adif_export.hpp"

#include <algorithm>
#include <charconv>
#include <utility>
#include <variant>

#include "logbook/adif_text.hpp"

namespace quorvan {

namespace {

// Written text is handed on in pieces of about this size.
constexpr std::size_t kWritePieceBytes = 64 * 1024;

bool isPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// <NAME:length>data and a blank, the length in bytes (the data is ASCII, so in characters too).
void addAdiField(std::string& out, std::string_view name, std::string_view data) {
  // Room for the 20 digits of the largest 64-bit size, so the conversion cannot fail.
  char length[24];
  const auto end = std::to_chars(length, length + sizeof length, data.size()).ptr;
  out += '<';
  out += name;
  out += ':';
  out.append(length, end);
  out += '>';
  out += data;
  out += ' ';
}

void addAdxField(std::string& out, std::string_view name, std::string_view text) {
  out += '<';
  out += name;
  out += '>';
  // The text is passed through xmlText, the name is not: names have to be valid XML element names
  // already.
  out += xmlText(text);
  out += "</";
  out += name;
  out += '>';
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

std::string adiHeader(const AdifSetup& setup) {
  std::string out = "ADIF export of a QUORVAN logbook\n";
  for (const HeaderField& field : headerFields(setup)) {
    if (field.value.empty()) continue;
    // Every field added ends in a blank, which the next step turns into a line end, so that each
    // header field has its own line.
    addAdiField(out, field.name, adifAscii(field.value));
    out.back() = '\n';
  }
  return out + "<EOH>\n\n";
}

std::string adxHeader(const AdifSetup& setup) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<ADX>\n"
      "  <HEADER>\n";
  for (const HeaderField& field : headerFields(setup)) {
    if (field.value.empty()) continue;
    out += "    ";
    addAdxField(out, field.name, adifAscii(field.value));
    out += '\n';
  }
  return out +
         "  </HEADER>\n"
         "  <RECORDS>\n";
}

constexpr std::string_view kAdxEnd =
    "  </RECORDS>\n"
    "</ADX>\n";

// "the notes as 'Grusse'" for each field whose ASCII form is all the export keeps of it.
void tellAsciiForm(std::string& told, const AdifField& field, std::string_view ascii) {
  told += told.empty() ? "" : ", ";
  told += std::string(field.loggedAs) + " as '" + std::string(ascii) + "'";
}

}  // namespace

AdifWriter::AdifWriter(AdifForm form, AdifSetup setup, Write write, Tell tell)
    : form_(form), setup_(std::move(setup)), write_(std::move(write)), tell_(std::move(tell)) {
  // The header waits in pending_ and goes out with the first records, unless it fills a piece by
  // itself.
  pending_ = form_ == AdifForm::Adi ? adiHeader(setup_) : adxHeader(setup_);
  flushIfFull();
}

void AdifWriter::add(std::string_view logbookText) {
  reader_.add(logbookText, [this](const LogbookLine& line) { exportLine(line); });
}

// Call it once, after the last add: another call would append the ADX end again. The reader can
// still hand over a line here, so the closing tags come after it, and whatever is left is written
// however small it is.
void AdifWriter::finish() {
  reader_.finish([this](const LogbookLine& line) { exportLine(line); });
  if (form_ == AdifForm::Adx) pending_ += kAdxEnd;
  if (!pending_.empty()) write_(pending_);
  pending_.clear();
}

void AdifWriter::exportLine(const LogbookLine& line) {
  auto contact = adifContactOf(line, setup_.utcOf);
  // A damaged line is counted and told before anything reaches pending_, so it leaves no half-open
  // record in the export.
  if (auto* fault = std::get_if<std::string>(&contact)) {
    ++damaged_;
    tell_(AdifNotice{AdifNotice::Kind::Damaged, line.number, std::move(*fault)});
    return;
  }
  std::string inAscii;
  if (form_ == AdifForm::Adx) pending_ += "    <RECORD>";
  for (const AdifField& field : std::get<std::vector<AdifField>>(contact)) {
    // Nearly every field is printable ASCII already, and is written as it stands.
    const bool lost = !isPrintableAscii(field.value);
    const std::string asciiForm = lost ? adifAscii(field.value) : std::string();
    // Refers either to asciiForm or to the field's own value; both outlive the view, and a field
    // that is ASCII already is not copied.
    const std::string_view ascii = lost ? std::string_view(asciiForm) : field.value;
    if (form_ == AdifForm::Adi) {
      addAdiField(pending_, field.name, ascii);
    } else {
      addAdxField(pending_, field.name, ascii);
      // The twin is written whenever the field has one, even if the text is plain ASCII and both
      // hold the same.
      if (!field.intlName.empty()) addAdxField(pending_, field.intlName, field.value);
    }
    // In the ADX form a field with an international twin keeps its whole text there.
    if (lost && (form_ == AdifForm::Adi || field.intlName.empty())) {
      tellAsciiForm(inAscii, field, ascii);
    }
  }
  pending_ += form_ == AdifForm::Adi ? "<EOR>\n" : "</RECORD>\n";
  ++records_;
  // One notice for the line, however many of its fields changed. The record itself has been
  // written and counted.
  if (!inAscii.empty()) {
    ++inAscii_;
    tell_(AdifNotice{AdifNotice::Kind::InAscii, line.number, std::move(inAscii)});
  }
  flushIfFull();
}

// Called after whole records, so a piece never ends inside one. Pieces written here have at least
// 64 KiB and may be larger by part of a record.
void AdifWriter::flushIfFull() {
  if (pending_.size() < kWritePieceBytes) return;
  write_(pending_);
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
