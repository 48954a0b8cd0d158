// The comma-list merge used for the signers of a record.
#include <gtest/gtest.h>

#include "objects/mdlObjectUtil.h"

namespace {

TEST(ObjectUtilTest, MergeStrListSearchesInsideTheGivenList) {
  struct Case {
    const char* list;
    const char* more;
    const char* want;
  } cases[] = {
      {"a,b", "b,c", "a,b,c"},
      {"", "a,b", "a,b"},
      {"12", "2", "12"},      // found inside 12
      {"a", "c,c", "a,c,c"},  // looked up in the given list, not in the result
  };
  for (const Case& c : cases)
    EXPECT_EQ(mdlDoc::MergeStrList(c.list, c.more), QString::fromLatin1(c.want)) << c.list << " + " << c.more;
}

}  // namespace
