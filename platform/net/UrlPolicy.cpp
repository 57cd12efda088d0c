#include "platform/net/UrlPolicy.h"

#include <cctype>

#include "platform/core/Log.h"

namespace lapout {

namespace {

constexpr std::string_view kScheme = "https://";
constexpr size_t kMaxLoggedBytes = 200;

bool StartsWithSchemeIgnoringCase(std::string_view url) {
    if (url.size() < kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    }
    return true;
}

bool HostPresent(std::string_view afterScheme) {
    std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {  // IPv6 literal: [::1]:443
        size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        std::string_view rest = host.substr(close + 1);
        host = host.substr(1, close - 1);
        authority = rest;
    } else {
        size_t colon = host.find(':');
        authority = colon == std::string_view::npos ? std::string_view() : host.substr(colon);
        host = host.substr(0, colon);
        if (host.empty()) return false;
    }
    // A port, when present, is digits only.
    if (!authority.empty()) {
        if (authority.front() != ':' || authority.size() == 1) return false;
        for (char c : authority.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
    }
    return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.front() == '-') return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) return false;  // controls, space, DEL, non-ASCII
    }
    if (!StartsWithSchemeIgnoringCase(url)) return false;
    return HostPresent(url.substr(kScheme.size()));
}

std::string SanitiseForLog(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < text.size() && i < kMaxLoggedBytes; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > kMaxLoggedBytes) out += "...";
    return out;
}

bool CheckUrlBeforeOpening(std::string_view url, Log& log) {
    if (IsOpenableUrl(url)) return true;
    log.Info("Refused to open address: \"" + SanitiseForLog(url) + "\"");
    return false;
}

}  // namespace lapout
