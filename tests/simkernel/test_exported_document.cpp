// The core reads user models with its own reader; the documents it is given
// come from the generator's exporter. The exporter's golden document is the
// contract between the two, so the core must read it as written.
#include "UserCapabilities.h"

#include <gtest/gtest.h>

#include <string>

TEST(ExportedDocument, CoreReadsTheExportersCompleteDocument)
{
    UserCapabilities u;
    ASSERT_TRUE(u.LoadFromFile(std::string(SUITE_SOURCE_DIR) + "/tests/usermodel/golden/complete_model.usi"));
    double deg = 0.0;
    // Values as written in the golden document's left shoulder block.
    ASSERT_TRUE(u.GetRange("left.shoulder.flexion", deg));
    EXPECT_DOUBLE_EQ(deg, 160.0);
    ASSERT_TRUE(u.GetRange("left.shoulder.abduction", deg));
    EXPECT_DOUBLE_EQ(deg, 85.0);
    EXPECT_FALSE(u.GetRanges().empty());
}
