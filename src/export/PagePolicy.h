#pragma once

namespace Export {

// The element that every HTML page an export writes carries in its head, before any text taken
// from the backup: a Content-Security-Policy under which the page runs no script (no <script>
// element, no event handler attribute, no "javascript:" link or address) and loads no plugin
// (<object>, <embed>), whatever markup a note's body or a bookmark brings along. Pictures and
// links, the relative links into the data folder beside a message page included, stay allowed.
// A policy that markup from the backup adds can only forbid more, never lift this one. ASCII.
inline constexpr char kPagePolicyElement[] =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src "
    "'none'\">";

}  // namespace Export
