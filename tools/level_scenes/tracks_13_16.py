"""Levels 13 to 16."""

TRACKS = []
