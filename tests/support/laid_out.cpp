/*
 * Compares the controls a form or page has built with a test's list, matching them by name and
 * index in both directions. Windowed controls are measured through Win32 in pixels, windowless
 * ones through their own properties in twips. The windowed ones are also gathered on the way, so
 * that their tab order can be compared once the whole list has been walked. Most mismatches are
 * recorded and the walk goes on, but a failed ASSERT leaves the function at once, with the later
 * controls and the tab order unchecked.
 */
#include "support/laid_out.h"

#include "core/strings.h"
#include "ui/control_table.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kesomaru {

namespace {

std::string Named(const wchar_t* name, int index) {
    std::string s = WideToUtf8(name);
    if (index >= 0) s.append("(").append(std::to_string(index)).append(")");
    return s;
}

std::wstring WindowTextOf(HWND h) {
    // The extra character is room for the terminator. GetWindowTextW returns the length without
    // it, so "OK" is read into three characters and cut back to two.
    std::wstring t(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    t.resize(static_cast<std::size_t>(GetWindowTextW(h, t.data(), static_cast<int>(t.size()))));
    return t;
}

}  // namespace

void ExpectLaidOut(const ui::Form& form, std::span<const Placed> expected) {
    ExpectLaidOut(form, form.BuiltControls(), expected);
}

void ExpectLaidOut(const ui::Form& form, const ui::ControlSet& controls, std::span<const Placed> expected) {
    const auto& built = controls.entries();
    for (const auto& e : built) {
        // Names are compared as strings, since equal names may lie at different addresses.
        const bool listed = std::any_of(expected.begin(), expected.end(), [&](const Placed& p) {
            return std::wstring(p.name) == e.name && p.index == e.index;
        });
        EXPECT_TRUE(listed) << Named(e.name, e.index) << " is built but the test does not expect it";
    }
    RECT client{};
    GetClientRect(form.hwnd(), &client);
    std::vector<std::pair<int, ui::Windowed*>> tabbed;
    for (const Placed& p : expected) {
        const std::string what = Named(p.name, p.index);
        const auto found = std::find_if(built.begin(), built.end(), [&](const auto& e) {
            return std::wstring(e.name) == p.name && e.index == p.index;
        });
        if (found == built.end()) {
            ADD_FAILURE() << what << " is expected but not built";
            continue;
        }
        if (ui::Windowed* w = found->windowed) {
            ASSERT_NE(w->hwnd(), nullptr) << what;
            RECT r;
            GetWindowRect(w->hwnd(), &r);
            // Passing the rectangle as two points moves both corners from screen to client
            // coordinates, the same origin the expected places and the client rectangle use.
            MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&r), 2);
            EXPECT_EQ(r.left, ui::ToPixels(p.left)) << what;
            EXPECT_EQ(r.top, ui::ToPixels(p.top)) << what;
            if (p.width >= 0) {
                EXPECT_EQ(r.right - r.left, ui::ToPixels(p.width)) << what;
            }
            if (p.height >= 0) {
                EXPECT_EQ(r.bottom - r.top, ui::ToPixels(p.height)) << what;
            }
            if (!p.overhangs) {
                EXPECT_LE(r.right, client.right) << what << " lies inside the window";
                EXPECT_LE(r.bottom, client.bottom) << what << " lies inside the window";
            }
            if (p.caption) {
                EXPECT_EQ(WindowTextOf(w->hwnd()), p.caption) << what;
            }
            if (p.points > 0) {
                LOGFONTW lf{};
                // If no font comes back, lf stays zeroed and the height check below fails.
                GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w->hwnd(), WM_GETFONT, 0, 0)), sizeof lf, &lf);
                // Points become pixels at 96 to the inch, negative because lfHeight gives a
                // character height that way: 8 points are 10.67 pixels, so -11.
                EXPECT_EQ(lf.lfHeight, -std::lround(p.points * 96 / 72.0)) << what;
            }
            if (p.tab >= 0) {
                // The numbers serve only to sort, so gaps between them do no harm.
                tabbed.emplace_back(p.tab, w);
            } else {
                ADD_FAILURE() << what << " is windowed: the test must give its place in the tab order";
            }
        } else {
            const ui::Control* c = found->control;
            EXPECT_EQ(c->left(), p.left) << what;
            EXPECT_EQ(c->top(), p.top) << what;
            if (p.width >= 0) {
                EXPECT_EQ(c->width(), p.width) << what;
            }
            if (p.height >= 0) {
                EXPECT_EQ(c->height(), p.height) << what;
            }
            // Only labels can answer for a caption or a font; another windowless control passes as
            // long as the test asks for neither.
            const auto* label = dynamic_cast<const ui::Label*>(c);
            if (p.caption) {
                ASSERT_NE(label, nullptr) << what << " shows no caption";
                EXPECT_EQ(label->caption(), p.caption) << what;
            }
            if (p.points > 0) {
                ASSERT_NE(label, nullptr) << what << " has no font";
                EXPECT_EQ(label->font().points, p.points) << what;
            }
            EXPECT_EQ(p.tab, -1) << what << " is windowless and takes no focus";
        }
    }
    // The tab order: the expected controls in the form's order, by their expected places.
    std::stable_sort(tabbed.begin(), tabbed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ui::Windowed*> wanted, actual;
    for (const auto& [tab, w] : tabbed) wanted.push_back(w);
    // Controls the test did not list are left out, so only the relative order counts. A listed
    // control absent from the form's order still makes the two lists differ.
    for (ui::Windowed* w : form.TabOrder())
        if (std::find(wanted.begin(), wanted.end(), w) != wanted.end()) actual.push_back(w);
    EXPECT_EQ(actual, wanted) << "the tab order";
}

}  // namespace kesomaru
