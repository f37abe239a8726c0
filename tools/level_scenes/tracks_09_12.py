"""Levels 9 to 12."""

TRACKS = []
