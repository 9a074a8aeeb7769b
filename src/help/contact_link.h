#pragma once
// The help panel's contact link: a mailto link to the maker that carries the user's own address
// in its body.

#include <string>
#include <string_view>

namespace kestrova {

// The maker's address, set when the program is built (KESTROVA_CONTACT_ADDRESS).
extern const char kContactAddress[];

// Byte by byte: ASCII letters and digits stay as they are; every other byte, 128 to 255
// included, becomes '%' and two upper-case hexadecimal digits.
std::string PercentEncode(std::string_view text);

// "mailto:" contact "?Subject=Kestrova&Body=User_EMail%20" encoded-user-address "%0D%0A".
std::string ContactLink(std::string_view contact_address, std::string_view user_email);

}  // namespace kestrova
