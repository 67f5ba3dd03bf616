// The environment record's graphics driver, as the first GL context of the
// run reported it.
#include "app/stats/MoUsageRecords.h"
#include "tests/app/gl/GLTestSupport.h"

#include <GL/gl.h>

namespace {

class EnvironmentGpuTest : public GLViewFixture {};

TEST_F(EnvironmentGpuTest, TheGpuMembersAreTheContextsStrings) {
    std::string vendor, renderer, version;
    // glGetString gives null without a current context, and a std::string must not be built from
    // null. The texts are therefore read inside the pass and copied out for the comparison.
    inPass([&] {
        vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    });
    // Stops here on an empty vendor, as two empty texts would compare equal and prove nothing.
    ASSERT_FALSE(vendor.empty());
    const MoStatsRecord record = MoEnvironmentRecord();
    const picojson::value& gpu = record.at("gpu");
    EXPECT_EQ(gpu.get("vender").get<std::string>(), vendor);
    EXPECT_EQ(gpu.get("device").get<std::string>(), renderer);
    EXPECT_EQ(gpu.get("glver").get<std::string>(), version);
}

}  // namespace
