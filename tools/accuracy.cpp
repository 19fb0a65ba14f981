// Accuracy report: for every function in the reference tables, the number of
// points and the maximum and median relative error in units of 2^-52, as a
// Markdown table.  With --regions, one line per function and region.
//
// Where a generator has stored the condition number of its rows
// (tests/data/*.cond.csv: table, the row's function, region and arguments,
// cond; or function, region, cond_z, cond_v in the row order of the table of
// the same name), the column "max err/cond" gives the largest error divided by the
// condition number of its point (at least 1) over those rows: the
// algorithm's own error apart from the sensitivity of the problem.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/reference.h"

using namespace kestrum::test;

namespace {

// The row text up to its expected value: function, region and arguments.
std::string rowKey(const std::string& text) {
    std::string key = text;
    for (int i = 0; i < 2; ++i) {
        const auto comma = key.rfind(',');
        if (comma == std::string::npos) return key;
        key.resize(comma);
    }
    return key;
}

// The condition numbers of every *.cond.csv file, by row key.
std::map<std::string, double> loadConditions() {
    std::map<std::string, double> conds;
    for (const auto& file : filesIn(dataDir(), ".cond.csv")) {
        // A companion file in the row order of its table, with the condition
        // in the argument and in the order: the two added, row by row.
        const Csv companion = readCsv(file);
        const int cz = companion.column("cond_z"), cv = companion.column("cond_v");
        if (cz >= 0 && cv >= 0) {
            const std::string table = file.substr(0, file.size() - std::string(".cond.csv").size()) + ".ref.csv";
            if (!std::ifstream(table)) continue;
            const auto rows = loadReference(table);
            for (std::size_t i = 0; i < rows.size() && i < companion.rows.size(); ++i)
                conds[rowKey(rows[i].text)] = std::strtod(companion.rows[i][cz].c_str(), nullptr) +
                                              std::strtod(companion.rows[i][cv].c_str(), nullptr);
            continue;
        }
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#' || line.rfind("table,", 0) == 0) continue;
            const auto first = line.find(','), last = line.rfind(',');
            if (first == std::string::npos || last <= first) continue;
            conds[line.substr(first + 1, last - first - 1)] = std::strtod(line.c_str() + last + 1, nullptr);
        }
    }
    return conds;
}

} // namespace

int main(int argc, char** argv) {
    bool byRegion = argc > 1 && std::strcmp(argv[1], "--regions") == 0;
    const auto conds = loadConditions();
    std::map<std::string, std::vector<double>> errors;
    std::map<std::string, double> perCond;  // max err/cond over rows with a condition
    std::map<std::string, int> failures;
    for (const auto& file : filesIn(dataDir(), ".ref.csv")) {
        for (const auto& r : loadReference(file)) {
            std::string key = byRegion ? r.function + " | " + r.region : r.function;
            EvalResult got = evaluate(r.function, r.args);
            if (!got.ok) {
                ++failures[key];
                continue;
            }
            const double err = errorUnits(got.value, r.re, r.im);
            errors[key].push_back(err);
            const auto c = conds.find(rowKey(r.text));
            if (c != conds.end()) perCond[key] = std::max(perCond[key], err / std::max(c->second, 1.0));
        }
    }
    std::printf(byRegion
                    ? "| function | region | points | max | median | max err/cond | failed |\n"
                      "|---|---|---:|---:|---:|---:|---:|\n"
                    : "| function | points | max | median | max err/cond | failed |\n|---|---:|---:|---:|---:|---:|\n");
    std::map<std::string, int> keys;
    for (auto& [k, v] : errors) keys[k] = 1;
    for (auto& [k, v] : failures) keys[k] = 1;
    for (auto& [key, unused] : keys) {
        auto& v = errors[key];
        std::sort(v.begin(), v.end());
        double mx = v.empty() ? 0 : v.back();
        double med = v.empty() ? 0 : v[v.size() / 2];
        char ratio[32] = "—";
        const auto pc = perCond.find(key);
        if (pc != perCond.end()) std::snprintf(ratio, sizeof ratio, "%.3g", pc->second);
        std::printf("| %s | %zu | %.3g | %.3g | %s | %d |\n", key.c_str(), v.size() + failures[key], mx, med, ratio,
                    failures[key]);
    }
    return 0;
}
