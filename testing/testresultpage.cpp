// The result page: its HTML, kept one piece per test, with the summary and the praise.
#include "testinggui.h"

#include "randomnumbers.h"
#include "stringlib.h"
#include "textutils.h"

namespace {

// A plain word comes back unchanged between double quotes: title gives "title".
std::string attributeValue(const std::string& text) {
    return quotedVersionOf(text);
}

}  // namespace

namespace SimpleTest {

// A total of 0 or -1 gives no praise, so a page shown while the run is going never picks a random
// one.
std::string praiseFor(int passed, int total) {
    return total > 0 && passed == total ? affirmation() : "";
}

std::string affirmation() {
    // Static, so the list is built on the first call and reused afterwards.
    static const Vector<std::string> praise = {
        "Excellent!",
        "Good job!",
        "Good on ya!",
        "Sweet!",
        "Bien hecho!",
        "Way to go!",
        "Super!",
        "Awesome!",
        "Great!",
        "Perfect!",
        "Nice work!",
        "You rock!",
        "Love it!",
        "Right on!",
        "No complaints here!",
        "Que bien!",
        "Buen trabajo!",
        "Bravo!",
        "Fantastico!",
        "Perfecto!",
        "Lo hiciste!",
        "Muy bien!",
        "Jolly good!",
        "Congratulations!",
        "Nice going!",
        "Terrific!",
        "Keep it up!",
        "You did it!",
        "A+",
        "Take a bow!",
    };
    return randomElement(praise);
}

std::string sanitize(std::string text) {
    return htmlEncode(text);
}

ResultPage::ResultPage(const std::string& styleSheet, const Vector<TestGroup>& groups)
    : _styleSheet(styleSheet) {
    // Each group gets an entry in _rowsOfGroup, selected or not, so that update can take the
    // caller's group index as it is. With groups 0 and 2 of three selected, the entries are 0, -1,
    // 1.
    for (int g = 0; g < groups.size(); g++) {
        const TestGroup& group = groups[g];
        if (!group.selected) {
            _rowsOfGroup.add(-1);
            continue;
        }
        _rowsOfGroup.add(_groups.size());
        GroupRows rows;
        rows.title =
            "<li class=" + attributeValue("title") + "> Tests from " + sanitize(group.name) + "</li>";
        // The group goes in before its tests are rendered, because update writes into _groups.
        _groups.add(rows);
        for (int t = 0; t < group.tests.size(); t++) {
            // The empty row makes index t exist; update replaces a row and never appends one.
            _groups[_groups.size() - 1].rows.add("");
            update(g, t, group.tests[t]);
        }
    }
}

// Replaces one stored piece, leaving the others and their order alone. A test of an unselected
// group is ignored.
void ResultPage::update(int groupIndex, int testIndex, const Test& test) {
    const int rowsIndex = _rowsOfGroup[groupIndex];
    if (rowsIndex < 0) {
        return;
    }
    const status_info& row = info.get(test.result);
    const std::string opening = "<li class=" + attributeValue(row.cssClass) + ">";
    std::string html = "<hr>\n" + opening + "<b>" + row.label + "</b> " + sanitize(test.location) + " " +
                       sanitize(test.name) + "</li>";
    // The detail is a second list item of the same class; pre keeps its line breaks and
    // indentation.
    if (!test.detail.empty()) {
        html += opening + "<pre>" + sanitize(test.detail) + "</pre></li>";
    }
    html += "\n";
    _groups[rowsIndex].rows[testIndex] = html;
}

std::string ResultPage::html(int passed, int total, const std::string& praise) const {
    std::string page = "<html><style>" + _styleSheet + "</style><body><ul>";
    for (const GroupRows& group : _groups) {
        page += group.title;
        for (const std::string& row : group.rows) {
            page += row;
        }
        // Each test's piece opens with its own rule, so this one closes the group below its last
        // test.
        page += "<hr>\n";
    }
    page += "</ul>";
    if (total > 0) {
        page += "<h3> Passed " + std::to_string(passed) + " of " + std::to_string(total) + " tests. " +
                sanitize(praise) + "</h3>";
    }
    page += "</body></html>";
    return page;
}

}  // namespace SimpleTest
