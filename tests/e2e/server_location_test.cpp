// Typing a database server's address instead of choosing a file.
#include <sstream>

#include "DataLocation.h"
#include "DatabaseCopy.h"
#include "ExportCommand.h"
#include "EngineError.h"
#include "PgConnection.h"
#include "Walk.h"

namespace e2e {
namespace {

class ServerLocation : public Walk {
  protected:
    std::string Remembered() { return testing_support::ReadFile(dir.file("datalocation.txt")); }
    void TypeServer(const std::string& address) {
        dialogs->files.push_back(address);
        ASSERT_NO_FATAL_FAILURE(
            ChooseFromMenuBar(app::MainWindow().window(), "Data", "Use a Database Server..."));
    }
};

// A password in the address, or no address at all: the open data stays, nothing is written.
TEST_F(ServerLocation, AnAddressWithAPasswordOrNoServerIsRefusedAndNotRemembered) {
    auto& main = app::MainWindow();
    main.Show();
    const std::string status = main.StatusText();
    const std::string remembered = Remembered();
    Shown();
    for (const char* typed :
         {"postgresql://clerk:secret@db1/water", "host=db1 password=secret", "water.db"}) {
        ASSERT_NO_FATAL_FAILURE(TypeServer(typed));
        const auto shown = Shown();
        ASSERT_EQ(shown.size(), 2u) << typed;  // the prompt, then why not
        EXPECT_NE(shown[1].find(std::string(typed) == "water.db" ? "not a server" : "~/.pgpass"),
                  std::string::npos)
            << shown[1];
        EXPECT_EQ(main.StatusText(), status);
        EXPECT_EQ(Remembered(), remembered);
    }
}

// On a server, the address typed opens it, is remembered and shows in the status line.
TEST_F(ServerLocation, ATypedServerAddressIsOpenedAndRemembered) {
    if (!testing_support::OnServer()) GTEST_SKIP() << "needs the test server";
    const std::string other = testing_support::Location(dir.file("other.db"));
    MakeOfficeDatabase(dir.file("other.db"));
    auto& main = app::MainWindow();
    main.Show();
    ASSERT_NO_FATAL_FAILURE(TypeServer(other));
    EXPECT_EQ(store::requireDb().Name(), other);
    EXPECT_EQ(main.StatusText(), "Data: " + platform::DescribeServerLocation(other));
    EXPECT_EQ(app::ReadDataLocation(dir.file("datalocation.txt")), other);
}

// The office's data copied into a file and from there into a new database (on the server,
// when the tests run on one): the export of either is the same, byte for byte.
TEST_F(ServerLocation, TheExportOfACopyIsTheExportOfTheOriginal) {
    std::ostringstream progress;
    const std::string file = dir.file("copy.db");
    const std::string back = testing_support::EmptyLocation(dir.file("back.db"));
    store::CopyDatabase(location(), file, progress);
    store::CopyDatabase(file, back, progress);
    auto exported = [&](const std::string& from, const std::string& prefix) {
        std::vector<std::string> args{"--all", "--header", "--database", from};
        for (const char* set : {"sample", "result", "nonnumeric", "replicate"})
            args.insert(args.end(), {"--" + std::string(set) + "-file", dir.file(prefix + set)});
        std::ostringstream out, err;
        EXPECT_EQ(exporter::RunExportCommand(args, nullptr, out, err), 0) << err.str();
        std::string all;
        for (const char* set : {"sample", "result", "nonnumeric", "replicate"})
            all += testing_support::ReadFile(dir.file(prefix + set)) + "|";
        return all;
    };
    const std::string original = exported(file, "a-");
    EXPECT_NE(original.find("V,1,10,11"), std::string::npos) << original;
    EXPECT_EQ(exported(back, "b-"), original);
}

}  // namespace
}  // namespace e2e
