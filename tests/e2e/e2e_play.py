#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player of the end-to-end test.

Reads the running game from outside through the accessibility bus (card names,
sides and screen places, label texts) and plays it with real X input events
(xdotool): waits for the first deal, hovers the sound button and reads the
bird's balloon, catches the fly, drags a top card onto its successor and
checks where it landed, then steps through the twelve skins with F2, checks the
stored setting after each step and saves a screenshot of the window.

Exit status 0 when everything held, 1 with the reason on the first fault.
"""

import argparse
import os
import re
import subprocess
import sys
import time

import pyatspi

SUITS = ["Kreuz", "Karo", "Herz", "Pik"]
RANKS = ["Ass", "Zwei", "Drei", "Vier", "Fünf", "Sechs", "Sieben", "Acht", "Neun", "Zehn",
         "Bube", "Dame", "König"]
CARD_NAME = re.compile(r"^(%s) (%s)$" % ("|".join(SUITS), "|".join(RANKS)))
MOVES_TEXT = re.compile(r"^Züge: {9}(\d+)$")
POINTS_TEXT = re.compile(r"^Punkte: {6}(-?\d+)$")
RESHUFFLES_TEXT = "Du darfst noch\r\n3 mal mischen"  # set as the last step of a deal

WINDOW_SIZE = (834, 620)
BOARD_TOP = 100  # the board panel lies this far below the window's client top
CARD_SIZE = (72, 96)
GRIP = (38, 44)  # where the cursor holds a dragged card, from its top-left corner
SKINS = ["UnderWater", "Deep", "Emerald", "FlamingHeart", "Golden", "HeroesStyle", "KaraKum",
         "MacOS2", "Moonlight", "Retro", "wallofbrigs", "Wood"]
TOP_LEVEL_ROLES = (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_FILLER)
FIRST_SKIN = 1  # "Deep", shown while no skin is stored
SOUND_HINT_START = "Soundausgabe"  # the sound button's name is its hint
BIRD_NAME = "Vogel"
INSECT_NAME = "Fang mich! Dafür gibt es 5 Punkte."
BALLOON_MS = 1500
BIRD_RIGHT_INSET = 10  # the balloon's pointer tip lies this far left of the bird's right edge


class Fault(Exception):
    pass


class Ended(Fault):
    """The program is gone: nothing to wait for any more."""


def card_number(name):
    suit, rank = name.split(" ", 1)
    return SUITS.index(suit) * 13 + RANKS.index(rank) + 1


def suit_of(n):
    return (n - 1) // 13


def rank_of(n):
    return (n - 1) % 13 + 1


def lower_spot(s):
    """A card's place on lower pile s (1..18), relative to the board panel."""
    return (25 + 120 * ((s - 1) % 6) + 7, 140 + 120 * ((s - 1) // 6) + 8)


TARGET_X = [145, 265, 385, 505]
LOWER_SPOTS = {lower_spot(s): s for s in range(1, 19)}


def target_of(rel):
    """Target pile 1..4 whose card place is at rel, or None."""
    x, y = rel
    for t, tx in enumerate(TARGET_X, 1):
        if x == tx + 7 and y in (15 + 7, 15 + 8):
            return t
    return None


def wait_until(seconds, probe, what):
    """Polls probe() until it returns something true; a Fault naming `what` after `seconds`."""
    deadline = time.monotonic() + seconds
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except Ended:
            raise
        except Fault as error:
            last_error = error
        if time.monotonic() > deadline:
            raise Fault("%s within %d s%s" % (what, seconds,
                                              ": %s" % last_error if last_error else ""))
        time.sleep(0.2)


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=10)


class Card:
    def __init__(self, name, description, showing, extents, order):
        self.name = name
        self.n = card_number(name)
        self.description = description
        self.showing = showing
        self.x, self.y, self.w, self.h = extents
        self.order = order  # stacking: later children lie on top

    def __repr__(self):
        return "%s@%d,%d" % (self.name, self.x, self.y)


class Snapshot:
    """Everything of the program the player reads at one moment."""

    def __init__(self, app):
        self.frame = None
        self.cards = []
        self.labels = []  # texts of the showing labels
        self._walk(app, 0)
        if self.frame is None:
            raise Fault("the program shows no window")
        self.origin = (self.frame[0], self.frame[1] + BOARD_TOP)
        self._sort()

    def _walk(self, acc, depth):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            role = child.getRole()
            name = child.name or ""
            if depth == 0:
                # A top-level window: a frame, or a filler for a plain widget.
                if role in TOP_LEVEL_ROLES and name.startswith("Tavo64") and \
                        child.getState().contains(pyatspi.STATE_SHOWING):
                    self.frame = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    self._walk(child, depth + 1)
                continue
            if CARD_NAME.match(name):
                self.cards.append(Card(
                    name, child.description or "",
                    child.getState().contains(pyatspi.STATE_SHOWING),
                    child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS),
                    len(self.cards)))
                continue
            if role == pyatspi.ROLE_LABEL:
                if child.getState().contains(pyatspi.STATE_SHOWING):
                    self.labels.append(name)
                continue
            self._walk(child, depth + 1)

    def _sort(self):
        """Puts every showing card on its lower or target pile, bottom card first."""
        self.piles = {s: [] for s in range(1, 19)}
        self.targets = {t: [] for t in range(1, 5)}
        self.stray = []
        for card in sorted(self.cards, key=lambda c: c.order):
            if not card.showing:
                continue
            rel = self.relative(card)
            if rel in LOWER_SPOTS:
                self.piles[LOWER_SPOTS[rel]].append(card)
            elif target_of(rel):
                self.targets[target_of(rel)].append(card)
            else:
                self.stray.append(card)

    def relative(self, card):
        return (card.x - self.origin[0], card.y - self.origin[1])

    def card(self, n):
        return next(c for c in self.cards if c.n == n)

    def label_number(self, pattern):
        for text in self.labels:
            m = pattern.match(text)
            if m:
                return int(m.group(1))
        return None

    def moves(self):
        return self.label_number(MOVES_TEXT)

    def points(self):
        return self.label_number(POINTS_TEXT)

    def tops(self):
        return {s: pile[-1] for s, pile in self.piles.items() if pile}

    def target_top_rank(self, suit):
        ranks = [rank_of(c.n) for pile in self.targets.values() for c in pile
                 if suit_of(c.n) == suit]
        return max(ranks, default=0)

    def layout(self):
        return tuple((c.n, c.showing, c.x, c.y, c.order) for c in self.cards)

    def describe(self):
        lines = []
        for s, pile in self.piles.items():
            lines.append("  pile %2d: %s" % (s, ", ".join(c.name for c in pile)))
        for t, pile in self.targets.items():
            lines.append("  target %d: %s" % (t, ", ".join(c.name for c in pile)))
        if self.stray:
            lines.append("  elsewhere: %s" % self.stray)
        return "\n".join(lines)


class Player:
    def __init__(self, pid):
        self.pid = pid
        self.app = None

    def alive(self):
        try:
            os.kill(self.pid, 0)
            return True
        except OSError:
            return False

    def find_app(self):
        if not self.alive():
            raise Ended("the program has ended")
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.pid:
                self.app = app
                return app
        return None

    def read(self):
        if not self.alive():
            raise Ended("the program has ended")
        return Snapshot(self.app)

    def wait_for_deal(self, seconds, previous=None):
        """Waits until a deal has ended and lies still: 52 cards, all showing on
        their piles, the reshuffles left on the label, the move counter at 0, the
        same picture twice in a row (and, after a new game, another layout than
        before)."""
        state = {"last": None}

        def settled():
            snap = self.read()
            if len(snap.cards) != 52:
                raise Fault("%d cards readable, not 52" % len(snap.cards))
            hidden = [c.name for c in snap.cards if not c.showing]
            if hidden:
                raise Fault("%d cards not showing" % len(hidden))
            # A line break reads "\n" through the bus, whether shown from "\r\n" or not.
            if RESHUFFLES_TEXT.replace("\r\n", "\n") not in \
                    [t.replace("\r\n", "\n") for t in snap.labels]:
                raise Fault("no label %r (labels: %r)" % (RESHUFFLES_TEXT, snap.labels))
            if snap.moves() != 0:
                raise Fault("move counter label not 'Züge:         0' (labels: %r)" % snap.labels)
            if snap.stray:
                raise Fault("cards off their piles: %s" % snap.stray)
            if previous is not None and snap.layout() == previous:
                raise Fault("still the old deal")
            same = state["last"] is not None and state["last"].layout() == snap.layout()
            state["last"] = snap
            return snap if same else None

        return wait_until(seconds, settled, "no settled deal")

    def window_id(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid),
                              "--name", "^Tavo64"], capture_output=True, text=True, timeout=10)
        ids = out.stdout.split()
        if not ids:
            raise Fault("no visible window titled Tavo64 on the X server")
        return ids[0]


def successor_pairs(snap):
    """(card, source pile, successor, its pile) for every top card whose successor of
    the same suit is the top card of another lower pile."""
    tops = snap.tops()
    by_number = {card.n: s for s, card in tops.items()}
    pairs = []
    for s, card in tops.items():
        if rank_of(card.n) == 13:
            continue
        q = by_number.get(card.n + 1)
        if q is not None and q != s:
            pairs.append((card, s, tops[q], q))
    return pairs


def may_go_up(snap, card, source):
    """Whether moving `card` away from `source` can start a transfer to the target
    piles that ends with `card` itself on its target pile."""
    pile = snap.piles[source]
    if len(pile) < 2:
        return False
    below = pile[-2]
    return rank_of(below.n) == snap.target_top_rank(suit_of(below.n)) + 1


def drag(start, end):
    """A real drag with the left button: press, a few moves, release."""
    xdo("mousemove", *start)
    time.sleep(0.15)
    xdo("mousedown", 1)
    time.sleep(0.15)
    steps = 8
    for i in range(1, steps + 1):
        xdo("mousemove", start[0] + (end[0] - start[0]) * i // steps,
            start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.04)
    time.sleep(0.15)
    xdo("mouseup", 1)


def center(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (x + w // 2, y + h // 2)


def find_showing(app, wanted, prefix=False):
    """The first showing accessible whose name (without '&' marks) is `wanted`, or with
    `prefix`, starts with it."""
    stack = [app]
    while stack:
        acc = stack.pop()
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            name = (child.name or "").replace("&", "")
            if name == wanted or (prefix and name.startswith(wanted)):
                return child
            stack.append(child)
    return None


def extents(acc):
    return tuple(acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))


def shown_balloon(app, text):
    """The extents of a showing window beside the main one that says `text`, or None."""
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is None or (window.name or "").startswith("Tavo64") or \
                not window.getState().contains(pyatspi.STATE_SHOWING):
            continue
        label = find_showing(window, text)
        if label is not None:
            return extents(window)
    return None


def screenshot(path, box, pad):
    x, y, w, h = box
    x, y = max(0, x - pad), max(0, y - pad)
    subprocess.run(["import", "-window", "root", "-crop",
                    "%dx%d+%d+%d" % (w + 2 * pad, h + 2 * pad, x, y), "+repage", path],
                   check=True, timeout=20)


def union(a, b):
    x, y = min(a[0], b[0]), min(a[1], b[1])
    return (x, y, max(a[0] + a[2], b[0] + b[2]) - x, max(a[1] + a[3], b[1] + b[3]) - y)


def hover_balloon(player, screens):
    """The pointer onto the sound button: its hint shows in a balloon beside the bird and
    is gone about 1.5 s later."""
    button = wait_until(5, lambda: find_showing(player.app, SOUND_HINT_START, prefix=True),
                        "no sound button")
    text = button.name
    bird = wait_until(5, lambda: find_showing(player.app, BIRD_NAME), "no bird")
    bx, by, bw, bh = extents(bird)
    xdo("mousemove", *center(button))
    deadline = time.monotonic() + 5
    balloon = None
    while balloon is None:
        if time.monotonic() > deadline:
            raise Fault("no balloon saying %r within 5 s of hovering the sound button" % text)
        time.sleep(0.02)
        balloon = shown_balloon(player.app, text)
    shown_at = time.monotonic()
    print("balloon %r at %s, bird at %s" % (text, balloon, (bx, by, bw, bh)))
    screenshot(os.path.join(screens, "bird-speaking.png"), union(balloon, (bx, by, bw, bh)), 12)
    x, y, w, h = balloon
    tip = (bx + bw - BIRD_RIGHT_INSET, by + 10)
    if not (x <= tip[0] < x + w and y + h <= tip[1] and x + w > bx + bw):
        raise Fault("balloon %s is not above and right of the bird's tip %s" % (balloon, tip))
    while shown_balloon(player.app, text) is not None:
        if time.monotonic() - shown_at > 5:
            raise Fault("the balloon stayed for more than 5 s")
        time.sleep(0.05)
    stayed = time.monotonic() - shown_at
    print("the balloon stayed %.2f s" % stayed)
    if not 0.5 * BALLOON_MS / 1000 <= stayed <= 2 * BALLOON_MS / 1000:
        raise Fault("the balloon stayed %.2f s, not about %.1f s" % (stayed, BALLOON_MS / 1000))
    time.sleep(0.5)
    if shown_balloon(player.app, text) is not None:
        raise Fault("the balloon came back while the pointer rested on the button")


def catch_fly(player, screens):
    """The fly crawls on the board; a click on it raises the points by 5."""
    snap = player.read()
    before = snap.points()
    if before is None:
        raise Fault("no points label (labels: %r)" % snap.labels)
    board = (snap.frame[0], snap.frame[1] + BOARD_TOP, WINDOW_SIZE[0], WINDOW_SIZE[1] - BOARD_TOP)
    fly = wait_until(5, lambda: find_showing(player.app, INSECT_NAME), "no fly on the board")
    box = extents(fly)
    inside = union(board, box) == board
    if not inside:
        raise Fault("the fly at %s is not on the board %s" % (box, board))
    screenshot(os.path.join(screens, "insect.png"), box, 40)
    for attempt in range(5):
        fly = wait_until(5, lambda: find_showing(player.app, INSECT_NAME), "no fly on the board")
        xdo("mousemove", *center(fly))
        xdo("click", "--delay", 0, 1)
        try:
            points = wait_until(2, lambda: player.read().points() != before and player.read().points(),
                                "no points for the catch")
        except Fault:
            continue  # it crawled away under the pointer
        if points != before + 5:
            raise Fault("points %d after the catch, not %d + 5" % (points, before))
        print("caught the fly at attempt %d: points %d -> %d" % (attempt + 1, before, points))
        xdo("mousemove", 5, 5)
        return
    raise Fault("the fly could not be caught in 5 clicks")


def new_game(player, snap):
    """Opens the menu (the mouse over "Menü", a click if that is not enough) and
    clicks "Neues Spiel"; returns the new settled deal."""
    menu = wait_until(5, lambda: find_showing(player.app, "Menü"), "no 'Menü' button")
    xdo("mousemove", *center(menu))
    item = None
    try:
        item = wait_until(2, lambda: find_showing(player.app, "Neues Spiel"), "menu not open")
    except Fault:
        xdo("click", "--delay", 0, 1)
        item = wait_until(3, lambda: find_showing(player.app, "Neues Spiel"),
                          "no 'Neues Spiel' after clicking 'Menü'")
    xdo("mousemove", *center(item))
    time.sleep(0.1)
    xdo("click", "--delay", 0, 1)
    return player.wait_for_deal(20, previous=snap.layout())


def play_one_move(player, snap, force_new_game=False):
    """Drags a top card onto its successor and checks the result from outside."""
    for attempt in range(3):
        pairs = [] if force_new_game and attempt == 0 else successor_pairs(snap)
        if pairs:
            break
        print("no top card has its successor on top of another pile; new game (%d)"
              % (attempt + 1))
        snap = new_game(player, snap)
    else:
        raise Fault("three deals without a top card whose successor lies on top of another pile")

    # A move that cannot send the card on to its target pile shows the plain outcome.
    pairs.sort(key=lambda p: may_go_up(snap, p[0], p[1]))
    card, source, successor, target = pairs[0]
    may_transfer = may_go_up(snap, card, source)
    for c in (card, successor):
        if c.description != "Vorderseite":
            raise Fault("%s shows %r, not its face" % (c.name, c.description))
    points_before = snap.points()
    if points_before is None:
        raise Fault("no points label 'Punkte:      <n>' (labels: %r)" % snap.labels)
    print("dragging %s from pile %d onto %s on pile %d (points %d%s)"
          % (card.name, source, successor.name, target, points_before,
             "; the card below may go up" if may_transfer else ""))

    drag((card.x + GRIP[0], card.y + GRIP[1]), (successor.x + GRIP[0], successor.y + GRIP[1]))

    def laid():
        now = player.read()
        moved = now.card(card.n)
        if now.moves() != 1:
            raise Fault("move counter not 'Züge:         1' (labels: %r)" % now.labels)
        pile = now.piles[target]
        on_pile = len(pile) >= 2 and pile[-1].n == card.n and pile[-2].n == successor.n
        went_up = may_transfer and any(
            len(p) >= 2 and p[-1].n == card.n and p[-2].n == card.n - 1
            for p in now.targets.values())
        if not (on_pile or went_up):
            raise Fault("%s lies at %s, %s at %s" % (card.name, now.relative(moved),
                                                     successor.name, lower_spot(target)))
        if (moved.x, moved.y, moved.w, moved.h) != (successor.x, successor.y) + CARD_SIZE \
                and not went_up:
            raise Fault("%s has extents %r" % (card.name, (moved.x, moved.y, moved.w, moved.h)))
        if any(c.n == card.n for c in now.piles[source]):
            raise Fault("%s still on pile %d" % (card.name, source))
        points = now.points()
        if points is None or points < points_before + 10:
            raise Fault("points %s, not at least %d + 10" % (points, points_before))
        return now, went_up

    now, went_up = wait_until(10, laid, "the card was not laid on its successor")
    print("laid: %s on %s%s; moves %d, points %d" % (
        card.name, successor.name, " and on to its target pile" if went_up else "",
        now.moves(), now.points()))
    return now


def stored_skin(path):
    """The "Skin" value of the settings file, or None."""
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = re.match(r"^Skin=\"?(-?\d+)\"?\s*$", line)
                if m:
                    return int(m.group(1))
    except FileNotFoundError:
        pass
    return None


def mean_colour(path):
    out = subprocess.run(["identify", "-format", "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]",
                          path], capture_output=True, text=True, timeout=20, check=True)
    return tuple(float(v) for v in out.stdout.split())


def step_through_skins(player, snap, screens, settings):
    """Twelve presses of F2: each stores the next skin index and changes the look."""
    xdo("windowfocus", player.window_id())
    xdo("mousemove", 5, 5)  # off the window: no hover effects in the pictures
    time.sleep(0.3)
    fx, fy = snap.frame[0], snap.frame[1]
    if stored_skin(settings) is not None:
        raise Fault("a skin is stored before the first F2")
    skin = FIRST_SKIN
    colours = {}
    for press in range(12):
        skin = (skin + 1) % 12
        xdo("key", "F2")
        wait_until(5, lambda: stored_skin(settings) == skin,
                   "F2 number %d did not store Skin=%d (stored: %r)"
                   % (press + 1, skin, stored_skin(settings)))
        time.sleep(0.5)  # the new look is painted
        path = os.path.join(screens, "skin-%02d.png" % skin)
        subprocess.run(["import", "-window", "root", "-crop",
                        "%dx%d+%d+%d" % (WINDOW_SIZE + (fx, fy)), "+repage", path],
                       check=True, timeout=20)
        colours[skin] = mean_colour(path)
        print("skin %2d %-12s stored, %s, mean colour %.2f %.2f %.2f"
              % ((skin, SKINS[skin], os.path.basename(path)) + colours[skin]))
    spread = max(max(abs(a - b) for a, b in zip(c1, c2))
                 for c1 in colours.values() for c2 in colours.values())
    if spread < 0.05:
        raise Fault("the twelve skins all look alike (mean colours within %.3f)" % spread)
    after = player.read()
    if after.moves() != 1 or after.layout() != snap.layout():
        raise Fault("switching skins changed the game")


def second_start(player, program):
    """A second start while the game runs ends by itself; the first keeps running."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    try:
        second = subprocess.run([program], env=env, capture_output=True, timeout=15)
    except subprocess.TimeoutExpired:
        raise Fault("a second start did not end by itself")
    print("a second start ended with exit status %d" % second.returncode)
    if player.find_app() is None:
        raise Fault("the running game left the accessibility bus after a second start")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--screens", required=True)
    parser.add_argument("--settings", required=True)
    parser.add_argument("--new-game-first", action="store_true",
                        help="try the new-game path before the first move")
    args = parser.parse_args()
    player = Player(args.pid)
    try:
        wait_until(30, player.find_app, "the program did not appear on the accessibility bus")
        snap = player.wait_for_deal(30)
        size = snap.frame[2:]
        if tuple(size) != WINDOW_SIZE:
            raise Fault("window is %dx%d, not %dx%d" % (tuple(size) + WINDOW_SIZE))
        print("first deal settled; window at %d,%d" % tuple(snap.frame[:2]))
        print(snap.describe())
        hover_balloon(player, args.screens)
        catch_fly(player, args.screens)
        snap = play_one_move(player, snap, args.new_game_first)
        step_through_skins(player, snap, args.screens, args.settings)
        second_start(player, args.program)
    except Fault as fault:
        print("FAULT: %s" % fault)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
