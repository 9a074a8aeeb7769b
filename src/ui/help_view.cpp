#include "ui/help_view.h"

#include <richedit.h>

#include <cstring>
#include <span>
#include <string>

#include "win32/wide_text.h"

namespace kestrova::ui {
namespace {

// The bytes of a resource handed to EM_STREAMIN piece by piece.
struct ResourceStream {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

DWORD CALLBACK ReadResource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got) {
  auto* stream = reinterpret_cast<ResourceStream*>(cookie);
  const std::size_t left = stream->bytes.size() - stream->offset;
  const std::size_t take = std::min<std::size_t>(left, static_cast<std::size_t>(wanted));
  std::memcpy(buffer, stream->bytes.data() + stream->offset, take);
  stream->offset += take;
  *got = static_cast<LONG>(take);
  return 0;
}

}  // namespace

HWND CreateHelpView(HWND parent, int id, int x, int y, int width, int height) {
  // The library stays loaded for the life of the program, as the control's class needs it.
  static const HMODULE library = LoadLibraryW(L"riched20.dll");
  if (library == nullptr) return nullptr;
  HWND view = CreateWindowExW(
      0, RICHEDIT_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_MULTILINE | ES_READONLY,
      x, y, width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      GetModuleHandleW(nullptr), nullptr);
  if (view == nullptr) return nullptr;
  SendMessageW(view, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
  SendMessageW(view, EM_SETTARGETDEVICE, 0, 0);  // wrap at the view's width
  return view;
}

bool LoadHelpPage(HWND view, std::string_view name) {
  HMODULE program = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(program, win32::WideFromUtf8(name).c_str(),
                              win32::WideFromUtf8(kHelpPageType).c_str());
  if (found == nullptr) return false;
  HGLOBAL loaded = LoadResource(program, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return false;
  ResourceStream stream{{static_cast<const std::uint8_t*>(data), SizeofResource(program, found)}};
  EDITSTREAM edit_stream{reinterpret_cast<DWORD_PTR>(&stream), 0, &ReadResource};
  SendMessageW(view, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&edit_stream));
  // A resource needs no unlocking or freeing: it lives as long as the program.
  return edit_stream.dwError == 0;
}

}  // namespace kestrova::ui
