#include <gtest/gtest.h>

#include "Database.h"
#include "EngineError.h"
#include "PgConnection.h"

namespace {

TEST(ServerLocation, AddressesAreToldFromPathsAndAPasswordIsNeverUsed) {
    const std::pair<const char*, bool> cases[] = {
        {"postgresql://db1:5432/water?user=clerk", true},
        {"postgres://db1/water", true},
        {"host=db1 dbname=water", true},
        {"  service = office", true},
        {"/srv/water/data.db", false},
        {"data.db", false},
        {"postgresql.db", false},
        {"a=b.db", false},
    };
    for (const auto& [location, server] : cases)
        EXPECT_EQ(platform::IsServerLocation(location), server) << location;

    for (const char* withPassword :
         {"postgresql://clerk:secret@db1.invalid/water", "host=db1.invalid password=secret"}) {
        try {
            platform::Database::OpenDatabase(withPassword);
            ADD_FAILURE() << withPassword << " was opened";
        } catch (const platform::EngineError& e) {
            EXPECT_NE(e.Description().find("~/.pgpass"), std::string::npos) << e.Description();
            EXPECT_EQ(e.Description().find("secret"), std::string::npos) << e.Description();
        }
    }
    EXPECT_EQ(platform::DescribeServerLocation("postgresql://clerk@db1:5433/water"),
              "database water on server db1:5433");
}

}  // namespace
