/*
 * Joins a fixed mailto query to the user's address, percent-encoded so that no character of it can
 * end the query or start another field. The contact address goes in as it stands.
 */
#include "help/contact_link.h"

#include "help/contact_address.h"
#include "text/kept_names.h"

namespace kestrova {

const char kContactAddress[] = KESTROVA_CONTACT_ADDRESS;

namespace {

bool StaysAsItIs(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Three bytes out for one in is the worst case, so the appends below never reallocate.
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (StaysAsItIs(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      // High half first: '@' is 0x40 and becomes "%40".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string ContactLink(std::string_view contact_address, std::string_view user_email) {
  std::string link = "mailto:";
  link += contact_address;
  link += kContactLinkQuery;
  link += PercentEncode(user_email);
  link += kContactLinkEnd;
  return link;
}

}  // namespace kestrova
