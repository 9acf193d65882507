/*
 * Reads the album combo back in index order, from 0 to count() - 1, as either the shown texts or
 * the integer item data, so tests can compare what the window displays.
 */
#include "tests/catalogue/catalogue_window_test.h"

namespace pixvane::catalogue::testing {

std::vector<std::string> CatalogueWindowTest::albumEntries() const {
  std::vector<std::string> texts;
  for (int i = 0; i < controls.albumCombo.count(); ++i) {
    texts.push_back(controls.albumCombo.itemText(i));
  }
  return texts;
}

std::vector<std::int64_t> CatalogueWindowTest::albumEntryData() const {
  std::vector<std::int64_t> data;
  for (int i = 0; i < controls.albumCombo.count(); ++i) {
    data.push_back(controls.albumCombo.itemData(i));
  }
  return data;
}

}  // namespace pixvane::catalogue::testing
