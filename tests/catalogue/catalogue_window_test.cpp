#include "tests/catalogue/catalogue_window_test.h"

namespace pixvane::catalogue::testing {

bool CatalogueWindowTest::enabled(toolkit::ControlRef control) const {
  return toolkit::getProperty(control, toolkit::prop::kDisabled) == 0;
}

std::vector<std::string> CatalogueWindowTest::comboTexts() const {
  std::vector<std::string> texts;
  for (int i = 0; i < toolkit::comboCount(controls.albumCombo); ++i) {
    texts.push_back(toolkit::comboItemText(controls.albumCombo, i));
  }
  return texts;
}

std::vector<std::int64_t> CatalogueWindowTest::comboData() const {
  std::vector<std::int64_t> data;
  for (int i = 0; i < toolkit::comboCount(controls.albumCombo); ++i) {
    data.push_back(toolkit::comboItemData(controls.albumCombo, i));
  }
  return data;
}

}  // namespace pixvane::catalogue::testing
