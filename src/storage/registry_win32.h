#pragma once
// The registry port over the Windows registry (the ANSI Reg*A calls), below HKEY_CURRENT_USER.

#include <memory>

#include "storage/registry.h"

namespace kestrova {

class Win32Registry : public Registry {
 public:
  std::unique_ptr<RegistryKey> CurrentUser() override;
};

}  // namespace kestrova
