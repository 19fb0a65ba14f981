// kestrum: the worksheet front end.  Loads the module as a host does,
// registers its functions once and evaluates expressions through the
// bridge's NumericEvaluation, one result line per expression.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/expression.h"
#include "cli/module_loader.h"
#include "cli/session.h"

using namespace kestrum::cli;

namespace {

// Reads the arguments first, then loads and initializes the module, and after that either prints
// the function catalog or evaluates expressions. Input lines and argument expressions go through
// the same evaluateLine, and its text, error messages included, goes to standard output; usage and
// load failures go to standard error. A failed expression does not stop the run but turns the exit
// status to 1.
constexpr const char* VERSION = "kestrum 0.1.0";

void usage(std::FILE* out) {
    std::fputs(
        "usage: kestrum [--module PATH] [EXPR... | -]\n"
        "       kestrum --list | --help NAME | --help | --version\n"
        "\n"
        "Evaluates each EXPR and prints one result line for each.  With no EXPR, or\n"
        "with -, reads one expression per line from standard input.\n"
        "\n"
        "Expressions: numbers (0.5, .5, 1e-300), imaginary literals (2i), inf, nan,\n"
        "pi, + - * / ^, parentheses and calls such as Jv(0.5, 1+2i).  Lines longer\n"
        "than 1 MiB and nesting deeper than 1000 levels are refused.\n"
        "Exit status: 0 when every expression evaluated, 1 when any failed, 2 for a\n"
        "usage error.\n",
        out);
}

// A term descriptor's text is "[ parameters ] description" ("[...] " when
// there are no parameters); these take it apart again.
std::string parametersOf(const Tabrix::Manager::TermInfo& t) {
    const std::string& d = t.Description;
    // In "[ v, x ] text" the closing " ] " is found at 6, so the 4 characters from 2 on give "v,
    // x".
    if (d.rfind("[ ", 0) == 0) {
        auto end = d.find(" ] ");
        if (end != std::string::npos) return d.substr(2, end - 2);
    }
    return "";
}

// Cuts behind the same closing mark: in "[ v, x ] text" it is at 6, and the text from 9 on is
// "text". A description in neither bracketed form comes back whole.
std::string descriptionOf(const Tabrix::Manager::TermInfo& t) {
    const std::string& d = t.Description;
    if (d.rfind("[ ", 0) == 0) {
        auto end = d.find(" ] ");
        if (end != std::string::npos) return d.substr(end + 3);
    }
    if (d.rfind("[...] ", 0) == 0) return d.substr(6);
    return d;
}

} // namespace

int main(int argc, char** argv) {
    std::string modulePath = defaultModulePath();
    std::vector<std::string> exprs;
    bool list = false, fromStdin = false;
    std::string helpName;
    bool helpFunction = false;

    // Arguments act from left to right, so --version or a bare --help ends the run before the
    // module is loaded, even when an earlier --module names a path that does not exist.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--version") {
            std::puts(VERSION);
            return 0;
        } else if (a == "--help" || a == "-h") {
            // The next argument is taken as the name whatever it looks like: --help --list asks
            // for a function called --list.
            if (i + 1 < argc) {
                helpFunction = true;
                helpName = argv[++i];
            } else {
                usage(stdout);
                return 0;
            }
        } else if (a == "--list") {
            list = true;
        } else if (a == "--module") {
            if (i + 1 >= argc) {
                std::fputs("kestrum: --module needs a path\n", stderr);
                return 2;
            }
            modulePath = argv[++i];
        } else if (a == "-") {
            fromStdin = true;
        } else if (a == "--") {
            // Lets an expression begin with two dashes, as in -- --2; -2 needs no such help. From
            // here on a lone - is an expression too, not standard input.
            for (++i; i < argc; ++i) exprs.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            std::fprintf(stderr, "kestrum: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        } else {
            exprs.push_back(a);
        }
    }

    Module m;
    std::string error;
    if (!loadModule(modulePath, m, error)) {
        std::fprintf(stderr, "kestrum: cannot load the module: %s\n", error.c_str());
        return 2;
    }
    m.Initialize();

    if (list || helpFunction) {
        bool found = false;
        for (const auto& t : *m.TermInfos) {
            // The loop runs on after a match, so every entry with this name is printed.
            if (helpFunction && t.Name != helpName) continue;
            found = true;
            std::printf("%s(%s)\n    %s\n", t.Name.c_str(), parametersOf(t).c_str(), descriptionOf(t).c_str());
        }
        if (helpFunction && !found) {
            std::fprintf(stderr, "kestrum: no function %s\n", helpName.c_str());
            return 2;
        }
        return 0;
    }

    bool ok = true;
    std::string out;
    // Standard input is read to its end before the argument expressions, wherever the - stood
    // among them.
    if (exprs.empty() || fromStdin) {
        const bool tty = isatty(STDIN_FILENO);
        std::string line;
        bool tooLong = false;
        for (;;) {
            if (tty) {
                std::fputs("kestrum> ", stdout);
                std::fflush(stdout);
            }
            if (!readLine(stdin, line, tooLong)) break;
            if (tooLong) {
                out = tooLongMessage();
                ok = false;
            } else {
                // evaluateLine stands left of && so that it runs after a failure too; the other
                // way round, out would keep the previous result and print it again.
                ok = evaluateLine(m, line, out) && ok;
            }
            std::puts(out.c_str());
            // Lets a program that feeds lines through a pipe read each result before it sends the
            // next line.
            std::fflush(stdout);
        }
        if (tty) std::puts("");
    }
    for (const auto& e : exprs) {
        ok = evaluateLine(m, e, out) && ok;
        std::puts(out.c_str());
    }
    return ok ? 0 : 1;
}
