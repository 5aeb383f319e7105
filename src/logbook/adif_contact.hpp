// One line of the logbook as the fields of its ADIF record, or the reason it is none: the checks
// that tell a contact from a damaged line, and the ADIF values of its date, time, frequency,
// band and mode. The same for both forms of the export; how the fields are written is the
// exporter's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "logbook/logbook_lines.hpp"

namespace quorvan {

// The fields a record can hold, in the order they are written.
enum class AdifName : std::uint8_t {
  Call,
  QsoDate,
  TimeOn,
  Freq,
  Band,
  Mode,
  Submode,
  RstSent,
  Comment,
  CommentIntl,
};

// What the export knows of each field name, in the order of AdifName.
struct AdifNameFacts {
  std::string_view name;  // as ADIF spells it
  // The logbook's name of the field it comes from ("the notes"), for messages; empty for one
  // the export computes (the date, the band).
  std::string_view loggedAs;
  // The ADX field that holds the whole text beside its ASCII form, if any.
  std::optional<AdifName> intl;
};

// clang-format off
inline constexpr auto kAdifNames = std::to_array<AdifNameFacts>({
    {"CALL",         "the callsign", std::nullopt},
    {"QSO_DATE",     "",             std::nullopt},
    {"TIME_ON",      "",             std::nullopt},
    {"FREQ",         "",             std::nullopt},
    {"BAND",         "",             std::nullopt},
    {"MODE",         "",             std::nullopt},
    {"SUBMODE",      "",             std::nullopt},
    {"RST_SENT",     "the report",   std::nullopt},
    {"COMMENT",      "the notes",    AdifName::CommentIntl},
    {"COMMENT_INTL", "",             std::nullopt},
});
// clang-format on
static_assert(kAdifNames.size() == static_cast<std::size_t>(AdifName::CommentIntl) + 1);

constexpr const AdifNameFacts& factsOf(AdifName name) {
  return kAdifNames[static_cast<std::size_t>(name)];
}

struct AdifField {
  AdifName name;
  std::string_view value;  // as logged, in UTF-8; never empty
};

// A short text of digits and signs the export computes (a date, a time, a frequency), made in
// place without taking memory. It is written through a cursor of the writer's own (from begin()
// to the end it gives back), so that the text's length is not stored again at each character.
class ComputedText {
 public:
  static constexpr std::size_t kLongest = 24;

  char* begin() { return chars_.data(); }
  void endAt(const char* end) { size_ = static_cast<std::size_t>(end - chars_.data()); }
  std::string_view view() const { return {chars_.data(), size_}; }

 private:
  std::array<char, kLongest> chars_;  // only the first size_ are written
  std::size_t size_ = 0;
};

// The fields of one contact's record in the order they are written. The logged values lie in the
// logbook line the record was made from, the computed ones (the date, the time, the frequency)
// in the record itself, so that making a record takes no memory: it is made again in place for
// each line, and neither copied nor moved.
class AdifRecord {
 public:
  AdifRecord() = default;
  AdifRecord(const AdifRecord&) = delete;
  AdifRecord& operator=(const AdifRecord&) = delete;

  // Empty, for a line that is printable ASCII as a whole or not.
  void clear(bool printable) {
    count_ = 0;
    computedCount_ = 0;
    printable_ = printable;
  }
  // A field whose value lasts as long as the line; one with an empty value is left out.
  void add(AdifName name, std::string_view value) {
    if (!value.empty()) fields_[count_++] = {name, value};
  }
  // A field of a value the export computes: `put` writes it into a text the record keeps and
  // gives back where it ends.
  template <class Put>
  void addComputed(AdifName name, Put put) {
    ComputedText& text = computed_[computedCount_++];
    text.endAt(put(text.begin()));
    add(name, text.view());
  }

  std::span<const AdifField> fields() const { return {fields_.data(), count_}; }
  // Whether every value is printable ASCII, as nearly every one is: all are when their line is,
  // and the computed ones always are.
  bool allPrintable() const { return printable_; }

 private:
  static constexpr std::size_t kMostFields = 9;
  static constexpr std::size_t kMostComputed = 3;  // the date, the time, the frequency

  std::array<AdifField, kMostFields> fields_{};
  std::size_t count_ = 0;
  std::array<ComputedText, kMostComputed> computed_{};
  std::size_t computedCount_ = 0;
  bool printable_ = true;
};

using AdifUtcOf = std::function<std::optional<UtcDateTime>(const LocalDateTime&)>;

// Makes `record` the line's record, or says what keeps the line from being one (`record` then
// holds nothing of use).
std::optional<std::string> makeAdifRecord(AdifRecord& record, const LogbookLineView& line,
                                          const AdifUtcOf& utcOf);

// The frequency of the logbook's Frequency field in units of 10 Hz, as the panel shows it:
// "14.195.00", "7.050.00", ".500.00", or below 100 kHz the bare number of 10 Hz units. 0 for an
// empty field or a frequency of zero (no report yet); none for a field in no such form.
std::optional<long> loggedTenHertz(std::string_view frequencyField);

// The ADIF band a frequency in units of 10 Hz lies in (band edges included); none outside every
// band of the table.
std::optional<std::string_view> adifBand(long tenHertz);

// The ADIF FREQ of a frequency in units of 10 Hz: megahertz with five decimals, "7.05000".
std::string adifFrequency(long tenHertz);

// ADIF's Date (YYYYMMDD) and Time (HHMMSS).
std::string adifDate(const UtcDateTime& when);
std::string adifTime(const UtcDateTime& when);

}  // namespace quorvan
