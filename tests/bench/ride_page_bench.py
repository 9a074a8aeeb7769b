"""The ride page's size and first paint for long recordings: a 5-minute ride (18,750 samples, the
target 1.5 MB and 1 s) and a full store (1,000,000 samples, the target 8 MB and 3 s). Writes each
recording, runs kestrova-cli report --html on it, and opens the page from file:// in headless
chromium (Debian's chromium, chromium-driver and python3-selenium; network off) three times,
printing the page's size, the time kestrova-cli took, and for each opening the first contentful
paint and the moment the chart was ready, from the page's start. Prints figures, asserts nothing.

    /usr/bin/python3 tests/bench/ride_page_bench.py path/to/kestrova-cli"""

import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli"))
from test_cli_report_page import write_recording  # noqa: E402
from test_cli_report_page_browser import five_minute_ride  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

OPENINGS = 3


def full_store_ride():
    """1,000,000 samples every 16 ms (4.4 hours) of hills, swings and a changing speed."""
    sin = math.sin
    return [(k * 16, 1 + 2.5 * sin(k / 600), 1.2 * sin(k / 170), 0.4 * sin(k / 900),
             40 + 20 * sin(k / 5000)) for k in range(1_000_000)]


def start_browser(folder):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + os.path.join(folder, "profile"),
                     "--window-size=1400,1000"):
        options.add_argument(argument)
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    return driver, service


def paint_times(driver, page):
    """(first contentful paint, chart ready) in ms from the page's start, for a fresh opening."""
    driver.get("about:blank")
    driver.get("file://" + page)
    WebDriverWait(driver, 120).until(lambda d: d.execute_script(
        "return performance.getEntriesByName('chart-ready').length > 0 && "
        "performance.getEntriesByName('first-contentful-paint').length > 0"))
    return driver.execute_script(
        "return [performance.getEntriesByName('first-contentful-paint')[0].startTime, "
        "performance.getEntriesByName('chart-ready')[0].startTime]")


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "build/release/tools/cli/kestrova-cli"
    with tempfile.TemporaryDirectory() as folder:
        driver, service = start_browser(folder)
        try:
            for name, rows in (("5-minute ride", five_minute_ride()),
                               ("full store", full_store_ride())):
                rec = write_recording(folder, name.replace(" ", "_") + ".ksv", rows)
                page = os.path.join(folder, name.replace(" ", "_") + ".html")
                started = time.perf_counter()
                subprocess.run([cli, "report", rec, "--html", page], check=True,
                               stdout=subprocess.DEVNULL)
                written_s = time.perf_counter() - started
                times = [paint_times(driver, page) for _ in range(OPENINGS)]
                print("%s: %d samples, page %.2f MB (%d bytes), written in %.2f s" % (
                    name, len(rows), os.path.getsize(page) / 1e6, os.path.getsize(page),
                    written_s))
                for k, (paint, ready) in enumerate(times, 1):
                    print("  opening %d: first contentful paint %.0f ms, chart ready %.0f ms" % (
                        k, paint, ready))
                print("  median: first contentful paint %.0f ms, chart ready %.0f ms" % (
                    statistics.median(t[0] for t in times), statistics.median(t[1] for t in times)))
        finally:
            driver.quit()
            if service.process is not None and service.process.poll() is None:
                service.process.kill()
                service.process.wait()


if __name__ == "__main__":
    main()
