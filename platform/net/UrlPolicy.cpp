/*
 * Decides whether an address may be opened and makes text fit for the log. IsOpenableUrl checks
 * the bytes of the whole string first, then the scheme, then the authority, so the later steps see
 * printable ASCII only. CheckUrlBeforeOpening joins the two halves: a refused address reaches the
 * log in its escaped form.
 */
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

// A port, when present, is a number from 1 to 65535.
bool ValidPort(std::string_view digits) {
    // Five digits keep the value at 99999 or less, so the sum cannot overflow before the range
    // check. "00443" passes as 443.
    if (digits.empty() || digits.size() > 5) return false;
    unsigned value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

bool AuthorityAcceptable(std::string_view afterScheme) {
    // Without any of these delimiters the search gives npos and the whole rest is the authority.
    std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    // User-info ("name@host") has no business in a page we open, and it makes
    // an address read as one host while it goes to another
    // ("https://bank.example\@evil.example").
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {  // IPv6 literal: [::1]:443
        size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
        port = rest;
    } else {
        size_t colon = host.find(':');
        if (colon == 0 || host.empty()) return false;
        if (colon != std::string_view::npos) port = host.substr(colon);
    }
    // The port still carries its colon here, which tells "host" (no port, accepted) from "host:"
    // (an empty number, refused).
    return port.empty() || ValidPort(port.substr(1));
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.front() == '-') return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) return false;  // controls, space, DEL, non-ASCII
    }
    if (!StartsWithSchemeIgnoringCase(url)) return false;
    return AuthorityAcceptable(url.substr(kScheme.size()));
}

std::string SanitiseForLog(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < text.size() && i < kMaxLoggedBytes; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Backslash is escaped too, so a literal "\x0a" in the text cannot be mistaken for an
        // escaped newline.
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
