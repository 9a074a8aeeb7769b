"""The help panel of Kestrova.exe: page 1 is loaded at start-up, Help and OK show and hide the
panel, which reopens on the page last loaded; the user's e-mail address is written as "Email" as
it is typed and comes back at the next start; the contact button hands the shell exactly the
mailto link to the maker, which a stand-in mail program registered in the prefix records."""

import re
import shutil
import subprocess
import unittest
from pathlib import Path

import harness
from harness import MAIN_TITLE, clear_settings, reg, settings_values, wait_for

# Client positions (the panel lies at 8, 2 in the window; its controls are placed inside it).
PANEL = (8, 2)
HELP_BUTTON = (8 + 28, 40 + 12)
OK_BUTTON = (PANEL[0] + 744 + 37, PANEL[1] + 552 + 12)
CONTACT_BUTTON = (PANEL[0] + 288 + 164, PANEL[1] + 536 + 19)
EMAIL_EDIT = (PANEL[0] + 624 + 50, PANEL[1] + 552 + 10)
TITLE_BAND = (PANEL[0] + 16 + 4, PANEL[1] + 8 + 4)  # a corner of the black band, off the text
VIEW_CLASS = "RichEdit20W"  # the rich-text view takes wide text


def page_button(page):
    return (PANEL[0] + 144 + 16 * (page - 1) + 7, PANEL[1] + 536 + 8)


def contact_address():
    """The maker's address the build was configured with."""
    cache = (harness.WINDOWS_BUILD / "CMakeCache.txt").read_text()
    return re.search(r"^KESTROVA_CONTACT_ADDRESS:STRING=(.*)$", cache, re.M).group(1)


class Help(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION
        clear_settings(self.session)
        self.main = None

    def tearDown(self):
        self.stop()
        clear_settings(self.session)

    def start(self):
        self.main = self.session.start_window_program(harness.KESTROVA_EXE, title=MAIN_TITLE,
                                                      name="kestrova_help")

    def stop(self):
        if self.main is not None:
            self.session.probe("close", MAIN_TITLE)
            self.main.wait(timeout=60)
            self.main = None
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE), 30, "Kestrova to close")

    def view_text(self):
        status, out = self.session.probe("text", MAIN_TITLE, VIEW_CLASS, "0")
        self.assertEqual(status, 0, out)
        return out

    def panel_shown(self, name):
        ox, oy = self.session.client_origin(MAIN_TITLE)
        shot = self.session.screenshot(name)
        return self.session.pixels(shot, ox + TITLE_BAND[0], oy + TITLE_BAND[1], 1, 1)[0] == (0, 0, 0)

    def click(self, point):
        self.session.click_in(MAIN_TITLE, point)

    def edit_texts(self):
        """The texts of every edit of the window (the readout, the limits, the user's address)."""
        texts = []
        for index in range(20):
            status, out = self.session.probe("text", MAIN_TITLE, "Edit", str(index))
            if status != 0:
                break
            texts.append(out.rstrip("\n"))
        return texts

    def test_the_panel_reopens_on_the_page_last_loaded(self):
        self.start()
        self.assertIn("Welcome to Kestrova", self.view_text(), "page 1 is loaded at start-up")
        self.assertFalse(self.panel_shown("help_hidden_at_start.png"))
        self.click(HELP_BUTTON)
        wait_for(lambda: self.panel_shown("help_page1.png"), 10, "the help panel")
        for page, heading in ((2, "Buttons, tick boxes and track bars"), (4, "Keys while"),
                              (3, "Display controls")):
            self.click(page_button(page))
            wait_for(lambda: heading in self.view_text(), 10, f"page {page}")
            self.session.screenshot(f"help_page{page}.png")
        self.click(OK_BUTTON)
        wait_for(lambda: not self.panel_shown("help_after_ok.png"), 10, "the panel to hide")
        self.click(HELP_BUTTON)
        wait_for(lambda: self.panel_shown("help_again.png"), 10, "the help panel again")
        self.assertIn("Display controls", self.view_text())
        self.assertNotIn("Welcome to Kestrova", self.view_text())

    def test_the_users_address_is_written_as_it_is_typed_and_restored_at_start(self):
        self.start()
        self.click(HELP_BUTTON)
        wait_for(lambda: self.panel_shown("help_email.png"), 10, "the help panel")
        self.click(EMAIL_EDIT)
        subprocess.run(["xdotool", "type", "--delay", "30", "rider@mail.example"],
                       env=self.session.env, check=True)
        # Written at every change, not only at the close.
        wait_for(lambda: settings_values(self.session).get("Email", (None, None))[1]
                 == "rider@mail.example", 20, '"Email" in the registry')
        self.stop()
        self.start()
        self.assertIn("rider@mail.example", self.edit_texts())

    def test_the_contact_button_opens_the_designed_mailto_link(self):
        drive_c = Path(self.session.env["WINEPREFIX"]) / "drive_c"
        recorder = drive_c / "rec.exe"
        record = drive_c / "rec.exe.txt"
        shutil.copy(harness.WINDOWS_BUILD / "tests" / "command_line_recorder.exe", recorder)
        record.unlink(missing_ok=True)
        status, out = reg(self.session, "add", r"HKCR\mailto\shell\open\command", "/ve", "/d",
                          '"C:\\rec.exe" "%1"', "/f")
        self.assertEqual(status, 0, out)
        status, out = reg(self.session, "add", harness.SETTINGS_KEY, "/v", "Email", "/t", "REG_SZ",
                          "/d", "jo.doe+k@mail.example", "/f")
        self.assertEqual(status, 0, out)
        try:
            self.start()
            self.click(HELP_BUTTON)
            wait_for(lambda: self.panel_shown("help_contact.png"), 10, "the help panel")
            self.click(CONTACT_BUTTON)
            wait_for(record.exists, 30, "the stand-in mail program to record its command line")
            link = (f"mailto:{contact_address()}?Subject=Kestrova&Body=User_EMail%20"
                    "jo%2Edoe%2Bk%40mail%2Eexample%0D%0A")
            self.assertEqual(record.read_text(), f'"C:\\rec.exe" "{link}"')
        finally:
            recorder.unlink(missing_ok=True)
            record.unlink(missing_ok=True)


if __name__ == "__main__":
    unittest.main()
