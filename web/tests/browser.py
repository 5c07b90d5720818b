# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's Chromium, headless, through its driver: a fresh profile of its
own, downloads into a folder of the test's, no network of its own, and the
page served from the disk or from a local static server."""
import contextlib
import os
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=1280,1000"]


@contextlib.contextmanager
def chromium(downloads):
    profile = tempfile.TemporaryDirectory(prefix="tolvane-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS:
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + profile.name)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
        "profile.default_content_setting_values.automatic_downloads": 1,
    })
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        # Headless Chromium keeps downloads unless it is told where to.
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
        yield driver
    finally:
        driver.quit()
        profile.cleanup()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextlib.contextmanager
def static_server(folder):
    """python3 -m http.server on a free port of the loopback, stopped after."""
    port = free_port()
    server = subprocess.Popen(
        [sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1",
         "--directory", folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        url = "http://127.0.0.1:%d/index.html" % port
        for _ in range(100):
            try:
                urllib.request.urlopen(url, timeout=1).close()
                break
            except OSError:
                time.sleep(0.05)
        yield url
    finally:
        server.terminate()
        server.wait(timeout=10)


def wait_ready(driver, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if driver.execute_script("return document.body.dataset.ready === 'true'"):
            return
        time.sleep(0.02)
    raise AssertionError("the page did not start: " + driver.execute_script(
        "return document.body.innerText"))


def wait_file(folder, name, timeout=30):
    path = os.path.join(folder, name)
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            return path
        time.sleep(0.05)
    raise AssertionError("no download " + name + " in " + str(os.listdir(folder)))


def wait_for(value, timeout=10):
    """The first true value of value(), or the last after timeout seconds."""
    end = time.monotonic() + timeout
    got = value()
    while not got and time.monotonic() < end:
        time.sleep(0.02)
        got = value()
    return got
