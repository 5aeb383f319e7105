// The logbook as ADIF 3.1, for loggers and QSL services: a header, then one record per contact,
// in ADIF's ADI form (tagged text in ASCII) or its ADX form (XML in UTF-8). The logbook's text
// comes in piece by piece and the export goes out as it is made, so that a logbook of any size
// is exported in the memory of one line. Pure text work: the conversion of the machine's local
// date and time (which the logbook holds) to UTC comes in with the setup.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "logbook/adif_contact.hpp"
#include "logbook/export_text.hpp"
#include "logbook/logbook_lines.hpp"

namespace quorvan {

inline constexpr std::string_view kAdifVersion = "3.1.0";
inline constexpr std::string_view kAdifProgramId = "QUORVAN";

enum class AdifForm {
  Adi,  // tagged text; every string in ASCII
  Adx,  // XML in UTF-8; the notes whole in COMMENT_INTL beside their ASCII form in COMMENT
};

struct AdifSetup {
  std::string programVersion;
  UtcDateTime created;  // when the export is made
  // The UTC instant of a local date and time; none when the machine's clock has no such time.
  std::function<std::optional<UtcDateTime>(const LocalDateTime&)> utcOf;
};

// What the export tells of one line of the logbook.
struct AdifNotice {
  enum class Kind {
    Damaged,  // left out: not a contact as Alt-A writes it
    InAscii,  // exported, but a field has characters its form holds only in their ASCII form
    // Exported in the ADI form, with a < or > in a field's text: correct ADIF, which some
    // readers (PyQSO, KLog, xlog) take for the start or end of a tag, and so misread the record.
    TagSigns,
  };
  Kind kind = Kind::Damaged;
  int line = 0;  // counting from 1
  // Damaged: what is wrong, naming the field ("the mode 'SSB' is none of the radio's (LSB,
  // USB, CW, FM, AM, FSK)"). InAscii: the fields as written ("the notes as 'Grusse'").
  // TagSigns: the fields that hold them ("the callsign, the notes").
  std::string what;
  friend bool operator==(const AdifNotice&, const AdifNotice&) = default;
};

// Every contact of the logbook becomes a record: CALL, QSO_DATE and TIME_ON in UTC, FREQ in MHz,
// BAND, MODE (USB and LSB as SSB with their SUBMODE, FSK as RTTY), RST_SENT from the report and
// COMMENT from the notes. A field the contact leaves empty is left out (an entry made before
// the radio first reported has no frequency and no mode). A line that is not a contact as Alt-A
// writes it (seven fields, a callsign, a readable frequency, a known mode, a date and time the
// clock has and ADIF can carry: from 1930 to 9999 in UTC, no control characters, no longer than
// Alt-A writes) is left out and told as damaged.
class AdifWriter {
 public:
  using Write = std::function<void(std::string_view)>;
  using Tell = std::function<void(const AdifNotice&)>;

  // Writes the header at once.
  AdifWriter(AdifForm form, AdifSetup setup, Write write, Tell tell);

  // The next piece of the logbook's text, in UTF-8.
  void add(std::string_view logbookText);
  // The end of the logbook: its last line, then what closes the export.
  void finish();

  int records() const { return records_; }
  int damagedLines() const { return damaged_; }
  int linesInAscii() const { return inAscii_; }
  int linesWithTagSigns() const { return withTagSigns_; }

 private:
  void exportLine(const LogbookLineView& line);
  void putRecord(const LogbookLineView& line, std::string& inAscii, std::string& withTagSigns);
  void flushIfFull();

  AdifForm form_;
  AdifSetup setup_;
  Write write_;
  Tell tell_;
  LogbookLineCutter lines_;
  AdifRecord record_;   // the record of the line in hand
  ExportText pending_;  // written text not yet handed on
  // The ASCII form and the XML text of the field in hand, where it needs one; their memory is
  // kept from field to field.
  std::string asciiForm_;
  std::string xml_;
  int records_ = 0;
  int damaged_ = 0;
  int inAscii_ = 0;
  int withTagSigns_ = 0;
};

// A whole export at once, for a text that fits in memory.
struct AdifExport {
  std::string text;
  std::vector<int> skippedLines;    // the numbers of the damaged lines left out
  std::vector<AdifNotice> notices;  // in line order
};
AdifExport exportAdif(std::string_view logbookText, const AdifSetup& setup,
                      AdifForm form = AdifForm::Adi);

}  // namespace quorvan
