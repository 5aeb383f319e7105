// Model names for the identity codes of ID answers. None of the known codes is the TS-450S's
// own: a code not in the table keeps the name held from before, so the label goes on reading
// "TS-450S" unless another model was named earlier in the run.
#include "display/model_identification.hpp"

#include <array>

#include "base/basic_text.hpp"
#include "context/context.hpp"

namespace quorvan {

namespace {

struct KnownModel {
  std::string_view code;
  std::string_view name;
};
// The eight-character names end in a blank that also covers column 56 of the label.
constexpr auto kKnownModels = std::to_array<KnownModel>({
    {"009", "TS-850S "},
    {"004", "TS-440S"},
    {"001", "TS-940S "},
    {"002", "TS-811S"},
    {"003", "TS-711S"},
});

constexpr int kLabelRow = 10;
constexpr int kModelColumn = 49;  // where "TS-450S" stands in the label

}  // namespace

void showModelName(Context& ctx, std::string_view answer) {
  if (answer.substr(0, 2) != "ID") return;
  const std::string code = fieldAt(answer, 3, 3);
  std::string& modelName = ctx.state().modelName;
  for (const KnownModel& model : kKnownModels) {
    if (model.code == code) modelName = std::string(model.name);
  }
  // Only codes that begin with "0" are written, known or not: an unknown one shows the held
  // name again.
  if (code.starts_with('0')) ctx.screen().writeAt(kLabelRow, kModelColumn, 0, 7, modelName);
}

}  // namespace quorvan
