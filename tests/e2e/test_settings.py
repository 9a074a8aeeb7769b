"""The window's settings in the registry of the Wine prefix: what the first close writes, an
error box for a value of the wrong type with the other values restored all the same and the value
rewritten at close, a setting written as it changes (a kill loses none), and a stored slider
position kept inside the slider's range."""

import unittest

import harness
from harness import (MAIN_TITLE, SETTINGS_KEY, Control, clear_settings, dialog_texts, reg,
                     settings_values, wait_for)

ERROR_TITLE = "Kestrova"
VERTICAL_MAX_UP_DOWN = 145  # the up-down of the vertical maximum, by its control id


class Settings(unittest.TestCase):
    def setUp(self):
        self.session = harness.SESSION
        clear_settings(self.session)
        self.main = None

    def tearDown(self):
        if self.main is not None:
            self.session.stop_program(self.main)
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE), 30, "Kestrova to close")
        clear_settings(self.session)

    def start(self):
        self.main = self.session.start_program(harness.KESTROVA_EXE, name="kestrova_settings")

    def close_and_wait(self):
        self.session.probe("close", MAIN_TITLE)
        self.assertEqual(self.main.wait(timeout=60), 0)
        self.main = None

    def track_bar3(self):
        """TrackBar3 as "position minimum maximum": the one track bar that ends at 500."""
        for index in range(3):
            found = self.session.probe("trackbar", MAIN_TITLE, str(index))[1].split()
            if found[-1] == "500":
                return found
        return None

    def put(self, name, kind, data):
        status, out = reg(self.session, "add", SETTINGS_KEY, "/v", name, "/t", kind, "/d", data, "/f")
        self.assertEqual(status, 0, out)

    def test_first_close_writes_the_twenty_five_values_as_text(self):
        self.start()
        self.session.wait_window(MAIN_TITLE, timeout=90)
        self.assertEqual(settings_values(self.session), {}, "start-up writes nothing")
        self.close_and_wait()
        values = settings_values(self.session)
        self.assertEqual(len(values), 25, values)
        self.assertEqual({kind for kind, _ in values.values()}, {"REG_SZ"})
        self.assertEqual(values["Position2"][1], "-20")
        self.assertEqual(values["Color8"][1], "16777215")
        self.assertEqual(values["Check3"][1], "0")
        self.assertEqual(values["TrackBar3"][1], "320")
        self.assertNotIn("Email", values)

    def test_a_value_of_another_type_is_named_the_others_restored_and_close_rewrites_it(self):
        for name in ("Color1", "Email"):
            with self.subTest(value=name):
                clear_settings(self.session)
                self.put(name, "REG_DWORD", "5")
                self.put("Check3", "REG_SZ", "1")  # after the failing value: restored all the same
                self.put("TrackBar3", "REG_SZ", "100")
                self.start()
                wait_for(lambda: dialog_texts(self.session, ERROR_TITLE), 90, "the error box")
                self.assertIn(f"Invalid data type for '{name}'",
                              dialog_texts(self.session, ERROR_TITLE))
                if name == "Color1":
                    self.session.screenshot("settings_error_box.png")
                self.session.probe("dialog-ok", ERROR_TITLE)
                wait_for(lambda: dialog_texts(self.session, ERROR_TITLE) is None, 20,
                         "the box to close")
                self.session.wait_window(MAIN_TITLE, timeout=60)
                self.assertEqual(self.session.probe("button", MAIN_TITLE, "Acc")[1].split(),
                                 ["enabled", "checked"])
                self.assertEqual(self.track_bar3(), ["100", "0", "500"])
                # The close writes the value anew, as text: the next start restores it.
                self.close_and_wait()
                self.assertEqual(settings_values(self.session)[name][0], "REG_SZ")

    def test_a_setting_changed_is_written_at_once_and_survives_a_kill(self):
        self.start()
        self.session.wait_window(MAIN_TITLE, timeout=90)
        self.session.click_control(MAIN_TITLE, Control.AUTO_BRAKES, at=(6, 8))
        # The vertical maximum's up arrow: the limit one higher.
        x, y, width, height = self.session.control_rect(MAIN_TITLE, VERTICAL_MAX_UP_DOWN)
        self.session.click(x + width // 2, y + height // 4)
        wait_for(lambda: settings_values(self.session).get("Check5") == ("REG_SZ", "1"), 30,
                 "Auto Brakes written")
        wait_for(lambda: settings_values(self.session).get("Position1", ("", ""))[1] not in
                 ("", "49"), 30, "the vertical maximum written")
        position = settings_values(self.session)["Position1"]
        self.session.stop_program(self.main)  # kill -9: no close
        self.main = None
        wait_for(lambda: not self.session.window_shown(MAIN_TITLE), 30, "Kestrova gone")
        self.start()
        self.session.wait_window(MAIN_TITLE, timeout=90)
        self.assertEqual(self.session.probe("button", MAIN_TITLE, "Auto Brakes")[1].split(),
                         ["enabled", "checked"])
        self.close_and_wait()
        self.assertEqual(settings_values(self.session)["Position1"], position)

    def test_a_stored_slider_position_beyond_its_range_stands_at_the_end(self):
        self.put("TrackBar3", "REG_SZ", "900")
        self.put("Check3", "REG_SZ", "2")
        self.start()
        self.session.wait_window(MAIN_TITLE, timeout=90)
        self.assertIsNone(dialog_texts(self.session, ERROR_TITLE))
        self.assertEqual(self.track_bar3(),
                         ["500", "0", "500"])
        self.assertEqual(self.session.probe("button", MAIN_TITLE, "Acc")[1].split(),
                         ["enabled", "checked"])
        self.session.screenshot("settings_trackbar3_900.png")
        self.close_and_wait()
        self.assertEqual(settings_values(self.session)["TrackBar3"], ("REG_SZ", "500"))
