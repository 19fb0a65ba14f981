// Accuracy report: for every function in the reference tables, the number of
// points and the maximum and median relative error in units of 2^-52, as a
// Markdown table.  With --regions, one line per function and region.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/support/reference.h"

using namespace kestrum::test;

int main(int argc, char** argv) {
    bool byRegion = argc > 1 && std::strcmp(argv[1], "--regions") == 0;
    std::map<std::string, std::vector<double>> errors;
    std::map<std::string, int> failures;
    for (const auto& file : filesIn(dataDir(), ".ref.csv")) {
        for (const auto& r : loadReference(file)) {
            std::string key = byRegion ? r.function + " | " + r.region : r.function;
            EvalResult got = evaluate(r.function, r.args);
            if (!got.ok) {
                ++failures[key];
                continue;
            }
            errors[key].push_back(errorUnits(got.value, r.re, r.im));
        }
    }
    std::printf(byRegion ? "| function | region | points | max | median | failed |\n|---|---|---:|---:|---:|---:|\n"
                         : "| function | points | max | median | failed |\n|---|---:|---:|---:|---:|\n");
    std::map<std::string, int> keys;
    for (auto& [k, v] : errors) keys[k] = 1;
    for (auto& [k, v] : failures) keys[k] = 1;
    for (auto& [key, unused] : keys) {
        auto& v = errors[key];
        std::sort(v.begin(), v.end());
        double mx = v.empty() ? 0 : v.back();
        double med = v.empty() ? 0 : v[v.size() / 2];
        std::printf("| %s | %zu | %.3g | %.3g | %d |\n", key.c_str(), v.size() + failures[key], mx, med,
                    failures[key]);
    }
    return 0;
}
