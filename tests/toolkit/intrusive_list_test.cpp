#include "toolkit/controls/intrusive_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pixvane::toolkit {
namespace {

struct Element {
  char name;
  ListLinks<Element> links;
};
using Elements = IntrusiveList<Element, &Element::links>;

std::string forwards(const Elements& list) {
  std::string names;
  for (const Element* e : list) names += e->name;
  return names;
}

std::string backwards(const Elements& list) {
  std::string names;
  for (const Element* e = list.last(); e; e = Elements::previous(*e)) names += e->name;
  return names;
}

TEST(IntrusiveList, InsertsAnywhereAndRemovesFromEveryPlace) {
  Element a{'a', {}}, b{'b', {}}, c{'c', {}}, d{'d', {}};
  Elements list;
  EXPECT_TRUE(list.empty());
  list.insert(b, nullptr);  // b
  list.insert(d, nullptr);  // b d
  list.insert(a, &b);       // a b d: before the first
  list.insert(c, &d);       // a b c d: in the middle
  EXPECT_EQ(forwards(list), "abcd");
  EXPECT_EQ(backwards(list), "dcba");

  list.remove(b);  // middle
  EXPECT_EQ(forwards(list), "acd");
  list.remove(a);  // first
  list.remove(d);  // last
  EXPECT_EQ(forwards(list), "c");
  EXPECT_EQ(backwards(list), "c");
  list.remove(c);  // only
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.last(), nullptr);

  list.insert(c, nullptr);  // a removed element can stand in a list again
  EXPECT_EQ(forwards(list), "c");
}

}  // namespace
}  // namespace pixvane::toolkit
