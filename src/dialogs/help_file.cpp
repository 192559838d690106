/*
 * Turns a UTF-8 help file into a list of topics and looks topics up by context number.
 * LoadHelpFile reads the whole file and hands the bytes to ParseHelpFile, which decodes them,
 * walks the lines and gathers body text under the latest header. Parsing is all or nothing: one
 * bad line rejects the file, and the loader then reports Unreadable with no topics.
 * HelpLoadMessage words a failed status for the user, while FindTopic and TopicIndexFor search a
 * parsed list.
 */
#include "dialogs/help_file.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>

namespace kesomaru {

namespace {

constexpr std::wstring_view kHeader = L"#topic";
// Far beyond any help text; a bigger file is something else named like it.
constexpr LONGLONG kMaxHelpBytes = 4 * 1024 * 1024;

// Strict decoding: a file saved in Shift-JIS must fail here rather than show as noise.
std::optional<std::wstring> DecodeUtf8(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // Must return before the conversion: MultiByteToWideChar gives 0 for a zero length, which the
    // check below would take for bad text. A file holding only the byte order mark ends here too.
    if (bytes.empty()) return std::wstring();
    // The first call only measures; the second fills a string of exactly that many characters.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                      nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view TrimBlanks(std::wstring_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// "#topic 5000 パトロール準備" -> context and title; nothing when the line is malformed.
std::optional<HelpTopic> ParseHeader(std::wstring_view line) {
    // The line must already start with kHeader, as KindOf ensures before it answers Header.
    line.remove_prefix(kHeader.size());
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t digitsStart = i;
    while (i < line.size() && line[i] >= L'0' && line[i] <= L'9') ++i;
    const std::size_t digits = i - digitsStart;
    if (digits == 0 || digits > 9) return std::nullopt;  // nine digits cannot overflow an int
    if (i < line.size() && !IsBlank(line[i])) return std::nullopt;  // "12a"
    HelpTopic topic;
    // Leading zeros vanish here, so "#topic 012 A" and "#topic 12 B" share context 12 and count as
    // duplicates.
    topic.context = std::stoi(std::wstring(line.substr(digitsStart, digits)));
    topic.title = std::wstring(TrimBlanks(line.substr(i)));
    if (topic.title.empty()) return std::nullopt;
    return topic;
}

enum class LineKind { Header, Note, Text };

// "#" and "# x" are notes. A bare "#topic" is still a Header, so that ParseHeader refuses it for
// lack of a number, while "#topics 5" comes back as Text.
LineKind KindOf(std::wstring_view line) {
    if (line.empty() || line[0] != L'#') return LineKind::Text;
    if (line.size() == 1 || IsBlank(line[1])) return LineKind::Note;
    if (line.substr(0, kHeader.size()) == kHeader && (line.size() == kHeader.size() || IsBlank(line[kHeader.size()])))
        return LineKind::Header;
    return LineKind::Text;  // anything else starting with '#' is refused by the caller
}

// Drops blank lines at both ends and keeps those between: "", "a", "", "b", "" becomes "a\n\nb".
// Trailing lines are removed from the caller's vector itself.
std::wstring JoinBody(std::vector<std::wstring>& lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    std::wstring body;
    for (std::size_t k = first; k < lines.size(); ++k) {
        if (k > first) body += L'\n';
        body += lines[k];
    }
    return body;
}

struct FileCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using UniqueFile = std::unique_ptr<void, FileCloser>;

}  // namespace

std::optional<std::vector<HelpTopic>> ParseHelpFile(const std::string& utf8) {
    const std::optional<std::wstring> text = DecodeUtf8(utf8);
    // A NUL means UTF-16 or a binary file, and would cut the text in the viewer.
    if (!text || text->find(L'\0') != std::wstring::npos) return std::nullopt;

    std::vector<HelpTopic> topics;
    std::set<int> contexts;
    std::vector<std::wstring> body;
    // Gives the gathered lines to the last topic, so it must run before a new topic is pushed, and
    // once more after the loop for the final one.
    auto finishTopic = [&] {
        if (!topics.empty()) topics.back().body = JoinBody(body);
        body.clear();
    };

    // The views point into text, which has to outlive the loop.
    std::wstring_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = rest.find(L'\n');
        std::wstring_view line = rest.substr(0, end);
        rest = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end + 1);
        while (!line.empty() && (line.back() == L'\r' || IsBlank(line.back()))) line.remove_suffix(1);

        switch (KindOf(line)) {
        // A note adds nothing to the body, not even an empty line.
        case LineKind::Note:
            break;
        case LineKind::Header: {
            std::optional<HelpTopic> topic = ParseHeader(line);
            // A repeated context fails the whole file, since a look-up could only ever reach the
            // first of the two.
            if (!topic || !contexts.insert(topic->context).second) return std::nullopt;
            finishTopic();
            topics.push_back(std::move(*topic));
            break;
        }
        case LineKind::Text:
            if (!line.empty() && line[0] == L'#') return std::nullopt;  // a mistyped header must not pass as text
            // Before the first header only blank lines and notes may stand.
            if (topics.empty()) {
                if (!line.empty()) return std::nullopt;
                break;
            }
            body.emplace_back(line);
            break;
        }
    }
    finishTopic();
    if (topics.empty()) return std::nullopt;
    return topics;
}

LoadedHelp LoadHelpFile(const std::wstring& path) {
    LoadedHelp result;
    if (path.empty()) return result;
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        // INVALID_HANDLE_VALUE is not null, so without the release the deleter would pass it to
        // CloseHandle.
        file.release();
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                             error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
        result.status = missing ? LoadedHelp::Status::Missing : LoadedHelp::Status::Unreadable;
        return result;
    }
    // Every early return from here on reports Unreadable; only a full parse changes it to Ok.
    result.status = LoadedHelp::Status::Unreadable;
    LARGE_INTEGER size{};
    // Checked before the allocation; the limit also keeps the size within the DWORD and int casts
    // used later.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxHelpBytes) return result;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return result;
    std::optional<std::vector<HelpTopic>> topics = ParseHelpFile(bytes);
    if (!topics) return result;
    result.status = LoadedHelp::Status::Ok;
    result.topics = std::move(*topics);
    return result;
}

std::wstring HelpLoadMessage(LoadedHelp::Status status, const std::wstring& path) {
    switch (status) {
    case LoadedHelp::Status::Ok:
        return {};
    case LoadedHelp::Status::Missing:
        return L"ヘルプファイル " + path + L" が見つかりません。";
    case LoadedHelp::Status::Unreadable:
        return L"ヘルプファイル " + path + L" を読み込めません。";
    }
    return {};
}

// The pointer refers into the vector and holds only while that vector is unchanged.
const HelpTopic* FindTopic(const std::vector<HelpTopic>& topics, int context) {
    const auto it = std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return t.context == context; });
    return it == topics.end() ? nullptr : &*it;
}

// Falls back to context 0, then to the first entry: with contexts 5000, 0, 5010, asking for 7
// gives index 1. An empty list also gives 0, so check for that before indexing.
std::size_t TopicIndexFor(const std::vector<HelpTopic>& topics, int context) {
    const HelpTopic* topic = FindTopic(topics, context);
    if (!topic) topic = FindTopic(topics, 0);
    return topic ? static_cast<std::size_t>(topic - topics.data()) : 0;
}

}  // namespace kesomaru
