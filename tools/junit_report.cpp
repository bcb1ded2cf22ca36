/*
 * Builds the JUnit report as one string from the case results and writes it to a file. junit_xml
 * goes over the results twice: the totals stand in the opening tags, so they are counted before
 * the first case is written. Names and details pass through the escaper on their way into the
 * markup. write_junit reports failure by returning false with a message in `why`.
 */
#include "junit_report.h"

#include <cstdio>
#include <fstream>

namespace runner {
namespace {

// Bytes XML 1.0 cannot hold at all are written out as \xNN, since a trace
// may carry any byte a patch sent; in an attribute, line ends and tabs are
// kept as references so that a reader does not fold them into spaces.
std::string escaped(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, since where char is signed a byte from 0x80 up would test as below 0x20; such
        // bytes are copied as they are, which keeps UTF-8 sequences whole.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"' && attribute) {
            out += "&quot;";
        } else if ((c == '\n' || c == '\t') && attribute) {
            out += c == '\n' ? "&#10;" : "&#9;";
        } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
            // A carriage return ends up here too, in attributes and bodies alike, and comes out as
            // the text \x0D.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

std::string attr(std::string_view text) { return escaped(text, true); }
std::string body(std::string_view text) { return escaped(text, false); }

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

}  // namespace

std::string junit_xml(const std::vector<CaseResult>& results) {
    size_t failures = 0;
    size_t errors = 0;
    double total = 0;
    for (const CaseResult& r : results) {
        // A comparison adds 0 or 1. Passed and updated cases count only in the number of tests.
        failures += r.outcome == CaseResult::Outcome::failed;
        errors += r.outcome == CaseResult::Outcome::not_run;
        total += r.seconds;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string counts = " tests=\"" + std::to_string(results.size()) + "\" failures=\"" +
                               std::to_string(failures) + "\" errors=\"" + std::to_string(errors) + "\" time=\"" +
                               seconds(total) + "\"";
    xml += "<testsuites name=\"zelvane-host test\"" + counts + ">\n";
    xml += "  <testsuite name=\"patch cases\"" + counts + ">\n";
    for (const CaseResult& r : results) {
        // The folder part of the name becomes the class name: a/b/c gives a/b, and a name without
        // a slash gives a dot.
        const auto slash = r.name.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : r.name.substr(0, slash);
        xml += "    <testcase classname=\"" + attr(folder) + "\" name=\"" + attr(r.name) + "\" time=\"" +
               seconds(r.seconds) + "\"";
        if (r.outcome == CaseResult::Outcome::failed || r.outcome == CaseResult::Outcome::not_run) {
            const bool failed = r.outcome == CaseResult::Outcome::failed;
            const char* tag = failed ? "failure" : "error";
            const char* message = failed ? "the trace differs from the expected one, or the run failed"
                                         : "the case could not be run";
            xml += ">\n      <" + std::string(tag) + " message=\"" + message + "\">" + body(r.detail) + "</" + tag +
                   ">\n    </testcase>\n";
        } else if (!r.detail.empty()) {
            // A passed or updated case may carry text too; as plain output it does not read as a
            // failure.
            xml += ">\n      <system-out>" + body(r.detail) + "</system-out>\n    </testcase>\n";
        } else {
            xml += "/>\n";
        }
    }
    xml += "  </testsuite>\n</testsuites>\n";
    return xml;
}

bool write_junit(const std::filesystem::path& path, const std::vector<CaseResult>& results, std::string& why) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << junit_xml(results);
    // Flushed before the test, so that one look at the stream covers the opening, the writing and
    // the last buffered bytes.
    out.flush();
    if (!out) {
        const std::u8string name = path.u8string();
        why = std::string(name.begin(), name.end()) + ": cannot write the report";
        return false;
    }
    return true;
}

}  // namespace runner
