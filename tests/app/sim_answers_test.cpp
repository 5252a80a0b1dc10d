// `gridlock sim` answers in JSON lines whatever bytes it is handed: a scene name, a script path or a prefs
// path that is not UTF-8 ends up in an error or a log line, and the answer stays valid JSON.
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SimRun {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs `gridlock sim ARGS` through the shell with `script` on its standard input.
SimRun Sim(const std::string& args, const std::string& script, const testing_support::TempDir& dir) {
    const std::string input = dir.File("stdin.jsonl");
    if (FILE* f = std::fopen(input.c_str(), "wb")) {
        std::fwrite(script.data(), 1, script.size(), f);
        std::fclose(f);
    }
    const std::string command =
        std::string("'") + GRIDLOCK_BINARY + "' sim " + args + " < '" + input + "' 2>/dev/null";
    SimRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    const int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

TEST(SimAnswers, NamesThatAreNotUtf8StillGiveJsonAnswers) {
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        std::string args;
        std::string script;
        int status;
        const char* expected;  // in the last answer
    };
    const std::vector<Case> cases = {
        {"scene name", "--scene 'Lost\xff' --script -", "", 1, "no scene"},
        {"script path", "--scene 'Main Menu' --script '" + dir.File("gone\xfe.jsonl") + "'", "", 2,
         "cannot be read"},
        {"prefs path", "--scene 'Main Menu' --prefs '" + dir.File("missing\xff/prefs.db") + "' --script -",
         "{\"log\": true}\n", 0, "prefs"},
        {"script line", "--scene 'Main Menu' --script -", "{\"get\": \"\xc3\"}\n", 2, "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimRun run = Sim(c.args, c.script, dir);
        EXPECT_EQ(run.status, c.status);
        ASSERT_FALSE(run.lines.empty());
        for (const std::string& line : run.lines) {
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        }
        EXPECT_NE(run.lines.back().find(c.expected), std::string::npos) << run.lines.back();
    }
}

// The saved progress a scripted run starts from: stored before the scene starts, or refused whole with the
// file and key named (a run that went on from half a preset would test the wrong thing).
TEST(SimAnswers, ASavedDataPresetIsStoredBeforeTheSceneStartsOrRefusedWhole) {
    testing_support::TempDir dir;
    const std::string script = "{\"prefs\": \"Level\"}\n{\"prefs\": \"SomeFraction\"}\n";
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = dir.File(name);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return path;
    };
    {
        const SimRun run =
            Sim("--scene 'Main Menu' --preset '" +
                    write("good.json", R"({"Level": 3, "SomeFraction": 0.25})") + "' --script -",
                script, dir);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.lines, (std::vector<std::string>{R"({"prefs":"Level","value":3})",
                                                       R"({"prefs":"SomeFraction","value":0.25})"}));
    }
    const struct {
        const char* name;
        const char* text;
        const char* expected;
    } bad[] = {
        {"not json", "{\"Level\": ", "not one JSON object"},
        {"a list", "[3]", "not one JSON object"},
        {"a text value", R"({"Level": 2, "Name": "x"})", "Name\\\" must be a number"},
        {"too big", R"({"Level": 4294967296})", "Level\\\" does not fit"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        const SimRun run =
            Sim("--scene 'Main Menu' --preset '" + write("bad.json", b.text) + "' --script -", script, dir);
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_NE(run.lines[0].find(b.expected), std::string::npos) << run.lines[0];
        EXPECT_NE(run.lines[0].find("bad.json"), std::string::npos) << run.lines[0];
    }
    const SimRun missing =
        Sim("--scene 'Main Menu' --preset '" + dir.File("none.json") + "' --script -", script, dir);
    EXPECT_EQ(missing.status, 2);
}

// An interactive run answers each line before the next is written: a tool steering the run waits for the
// answer to one read before it sends its next input. A bad line is answered and the run goes on.
TEST(SimAnswers, AnInteractiveRunAnswersEachLineAsItArrives) {
    int toSim[2], fromSim[2];
    ASSERT_EQ(pipe(toSim), 0);
    ASSERT_EQ(pipe(fromSim), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(toSim[0], 0);
        dup2(fromSim[1], 1);
        close(toSim[1]);
        close(fromSim[0]);
        execl(GRIDLOCK_BINARY, GRIDLOCK_BINARY, "sim", "--script", "-", "--interactive", nullptr);
        _exit(127);
    }
    close(toSim[0]);
    close(fromSim[1]);
    FILE* in = fdopen(toSim[1], "w");
    FILE* out = fdopen(fromSim[0], "r");
    const auto send = [&](const char* line) {
        std::fputs(line, in);
        std::fflush(in);
    };
    const auto ask = [&](const char* line) {
        send(line);
        char answer[4096] = {};
        // Blocks until the run answers: a run that waited for the end of its input would hang the test here
        // (the test's own time-out ends it).
        return std::fgets(answer, sizeof answer, out) ? std::string(answer) : std::string();
    };
    send("{\"scene\": \"Main Menu\"}\n");  // not answered: it names the scene
    EXPECT_NE(ask("{\"prefs\": \"Level\"}\n").find("\"prefs\":\"Level\""), std::string::npos);
    EXPECT_NE(ask("not json\n").find("line 1 is not a JSON object"), std::string::npos);
    EXPECT_NE(ask("{\"scene\": \"Sandbox\"}\n").find("error"), std::string::npos);
    EXPECT_NE(ask("{\"activeScene\": true}\n").find("Main Menu"), std::string::npos);
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    std::fclose(out);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
