// Model names for the identity codes of ID answers. None of the known codes is the TS-450S's
// own: a code not in the table keeps the name held from before, so the label goes on reading
// "TS-450S" unless another model was named earlier in the run.
#include "display/model_identification.hpp"

#include <array>

#include "context/context.hpp"

namespace quorvan {

namespace {

struct KnownModel {
  int code;
  std::string_view name;
};
// The eight-character names end in a blank that also covers column 56 of the label.
constexpr auto kKnownModels = std::to_array<KnownModel>({
    {9, "TS-850S "},
    {4, "TS-440S"},
    {1, "TS-940S "},
    {2, "TS-811S"},
    {3, "TS-711S"},
});

constexpr int kLabelRow = 10;
constexpr int kModelColumn = 49;  // where "TS-450S" stands in the label

}  // namespace

void showModelName(Context& ctx, const RadioAnswer& answer) {
  const auto* id = std::get_if<ModelReport>(&answer);
  if (id == nullptr) return;
  std::string& modelName = ctx.state().modelName;
  for (const KnownModel& model : kKnownModels) {
    if (model.code == id->code) modelName = std::string(model.name);
  }
  // Only codes whose first of three digits is "0" are written, known or not: an unknown one
  // shows the held name again.
  if (id->code < 100) ctx.screen().writeAt(kLabelRow, kModelColumn, 0, 7, modelName);
}

}  // namespace quorvan
