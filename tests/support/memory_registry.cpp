/*
 * Keeps the registry as a tree of Nodes, each holding its values and subkeys. CurrentUser hands
 * out a Key on the root, and CreateSubKey and OpenSubKey lead from there to Keys further down; a
 * Key owns no data and only refers to its Node. Put, Get and the other path calls go straight to
 * the tree and ignore the refusals. No node is ever removed, so a Key stays usable as long as the
 * registry lives, but it must be destroyed first because its destructor lowers the registry's
 * counter.
 */
#include "support/memory_registry.h"

#include <algorithm>
#include <vector>

namespace kestrova {
namespace {

// Registry names compare without regard to ASCII case.
struct CaseInsensitiveLess {
  using is_transparent = void;
  static char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
  // Being transparent and taking views, this lets the maps be searched without building a
  // std::string.
  bool operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
  }
};

// The parts of a key path; nullopt when a part is empty ("\a", "a\\b") or too long.
std::optional<std::vector<std::string_view>> SplitKeyPath(std::string_view path) {
  std::vector<std::string_view> parts;
  // The empty path has no parts and so names the key the search starts from.
  if (path.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('\\', start);
    // For the last part `end` is npos, and substr cuts the huge count down to what is left. A
    // trailing backslash leaves an empty part, which is refused.
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part.size() > MemoryRegistry::kMaxKeyNameLength) return std::nullopt;
    parts.push_back(part);
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

struct MemoryRegistry::Node {
  std::map<std::string, RegistryValue, CaseInsensitiveLess> values;
  std::map<std::string, std::unique_ptr<Node>, CaseInsensitiveLess> subkeys;
  // Both flags are looked at only by Key, so a test can still fill and inspect a denied key by
  // path.
  bool deny_open = false;
  bool deny_set_value = false;

  Node* Find(std::string_view path) {
    const auto parts = SplitKeyPath(path);
    if (!parts) return nullptr;
    Node* node = this;
    for (std::string_view part : *parts) {
      const auto it = node->subkeys.find(part);
      if (it == node->subkeys.end()) return nullptr;
      node = it->second.get();
    }
    return node;
  }

  // The whole path is split before the first insertion, so a bad part leaves no half-made chain of
  // parents.
  Node* FindOrCreate(std::string_view path) {
    const auto parts = SplitKeyPath(path);
    if (!parts) return nullptr;
    Node* node = this;
    for (std::string_view part : *parts) {
      // A new entry starts as a null pointer and gets its Node below. An existing one keeps its
      // first spelling: "Software" then "SOFTWARE" is one key.
      auto& child = node->subkeys[std::string(part)];
      if (!child) child = std::make_unique<Node>();
      node = child.get();
    }
    return node;
  }
};

class MemoryRegistry::Key : public RegistryKey {
 public:
  Key(MemoryRegistry& registry, Node& node) : registry_(registry), node_(node) {
    ++registry_.open_keys_;
  }
  ~Key() override { --registry_.open_keys_; }
  // A copy would lower the count of open keys without having raised it.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  std::unique_ptr<RegistryKey> CreateSubKey(std::string_view path) override {
    Node* node = node_.Find(path);
    if (node == nullptr) node = node_.FindOrCreate(path);
    return Open(node);
  }

  std::unique_ptr<RegistryKey> OpenSubKey(std::string_view path) override {
    return Open(node_.Find(path));
  }

  std::optional<RegistryValue> QueryValue(std::string_view name) override {
    const auto it = node_.values.find(name);
    if (it == node_.values.end()) return std::nullopt;
    return it->second;
  }

  bool SetValue(std::string_view name, RegistryType type,
                std::span<const std::uint8_t> data) override {
    if (node_.deny_set_value || name.size() > kMaxValueNameLength) return false;
    // Neither name being less than the other means they are equal apart from case.
    if (registry_.failing_value_name_ &&
        !CaseInsensitiveLess()(name, *registry_.failing_value_name_) &&
        !CaseInsensitiveLess()(*registry_.failing_value_name_, name)) {
      return false;
    }
    // Replaces type and bytes together; the name keeps the spelling it was first stored under.
    node_.values[std::string(name)] = RegistryValue{type, {data.begin(), data.end()}};
    return true;
  }

 private:
  std::unique_ptr<RegistryKey> Open(Node* node) {
    // Only the target's own flag counts, so a key below a denied one still opens.
    if (node == nullptr || node->deny_open) return nullptr;
    return std::make_unique<Key>(registry_, *node);
  }

  MemoryRegistry& registry_;
  Node& node_;
};

MemoryRegistry::MemoryRegistry() : root_(std::make_unique<Node>()) {}
// Defined here because unique_ptr needs the complete Node to delete it.
MemoryRegistry::~MemoryRegistry() = default;

std::unique_ptr<RegistryKey> MemoryRegistry::CurrentUser() {
  // Bypasses Open, so denying the empty path does not stop this call.
  return std::make_unique<Key>(*this, *root_);
}

void MemoryRegistry::Put(std::string_view key_path, std::string_view name, RegistryType type,
                         std::span<const std::uint8_t> data) {
  // A malformed path is dropped without a sign to the caller.
  if (Node* node = root_->FindOrCreate(key_path)) {
    node->values[std::string(name)] = RegistryValue{type, {data.begin(), data.end()}};
  }
}

void MemoryRegistry::PutText(std::string_view key_path, std::string_view name,
                             std::string_view text, RegistryType type) {
  std::vector<std::uint8_t> data(text.begin(), text.end());
  // "abc" is stored as four bytes.
  data.push_back(0);
  Put(key_path, name, type, data);
}

std::optional<RegistryValue> MemoryRegistry::Get(std::string_view key_path,
                                                 std::string_view name) const {
  const Node* node = root_->Find(key_path);
  if (node == nullptr) return std::nullopt;
  const auto it = node->values.find(name);
  if (it == node->values.end()) return std::nullopt;
  return it->second;
}

bool MemoryRegistry::KeyExists(std::string_view key_path) const {
  return root_->Find(key_path) != nullptr;
}

std::size_t MemoryRegistry::ValueCount(std::string_view key_path) const {
  const Node* node = root_->Find(key_path);
  // A missing key and an empty one both give 0; KeyExists tells them apart.
  return node == nullptr ? 0 : node->values.size();
}

void MemoryRegistry::DenyOpen(std::string_view key_path) {
  if (Node* node = root_->FindOrCreate(key_path)) node->deny_open = true;
}

void MemoryRegistry::DenySetValue(std::string_view key_path) {
  if (Node* node = root_->FindOrCreate(key_path)) node->deny_set_value = true;
}

}  // namespace kestrova
