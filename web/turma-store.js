// What the teacher's page keeps in this browser's storage: lists of code texts under a name.
'use strict';
(function (turma) {
  // The list of texts kept under `key`; nothing kept, or not a list of texts, reads as empty.
  function load(key) {
    try {
      const list = JSON.parse(localStorage.getItem(key) || '[]');
      return Array.isArray(list) ? list.filter(function (c) { return typeof c === 'string'; }) : [];
    } catch (e) {
      return [];
    }
  }

  // Keeps each list of `lists` under its key.
  function save(lists) {
    try {
      Object.keys(lists).forEach(function (key) { localStorage.setItem(key, JSON.stringify(lists[key])); });
    } catch (e) { /* private mode: this visit only */ }
  }

  turma.store = { load: load, save: save };
})(self.turma = self.turma || {});
